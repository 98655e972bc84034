/*
 * Tries 1 to 9 significant digits and keeps the first %g text that parses back to the same float,
 * then forces a decimal point.
 */
#include "output.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace partition_tables {

std::string shortest_float(float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace partition_tables
