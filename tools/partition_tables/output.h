// Writing the generated sources.
#pragma once

#include <string>

namespace partition_tables {

// Shortest decimal that reads back as the same binary32 value, written as a
// C++ floating literal without its suffix, e.g. "19.692" or "1.0".
std::string shortest_float(float value);

// Writes text to path through a temporary file beside it, renamed over path
// only when the whole text is written, so a failed run leaves the committed
// file as it was.  Throws std::runtime_error on failure.
void write_file(const std::string& path, const std::string& text);

}  // namespace partition_tables
