// Checks of the indexes that callers pass to the opacity routines.
#pragma once

#include <string>

#include "common/units.h"

namespace varnel7v::detail {

// Ends the run unless lo <= value <= hi: "<routine>: <what> <value> is
// outside lo..hi" on standard error.  An index beyond its table would read
// outside the table.
inline void check_index(const char* routine, const char* what, long long value,
                        long long lo, long long hi) {
  if (value >= lo && value <= hi) return;
  common::error_stop(std::string(routine) + ": " + what + " " + std::to_string(value) +
                     " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace varnel7v::detail
