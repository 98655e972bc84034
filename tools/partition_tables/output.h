// Writing the generated sources.
#pragma once

#include <string>

namespace partition_tables {

// Shortest decimal that reads back as the same binary32 value, written as a
// C++ floating literal without its suffix, e.g. "19.692" or "1.0".
std::string shortest_float(float value);

}  // namespace partition_tables
