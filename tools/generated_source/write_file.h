// Writing a generated table source over the committed one.
#pragma once

#include <string>

namespace generated_source {

// Writes text to path through a temporary file beside it, renamed over path
// only when the whole text is written, so a failed run leaves the committed
// file as it was.  Throws std::runtime_error on failure.
void write_file(const std::string& path, const std::string& text);

}  // namespace generated_source
