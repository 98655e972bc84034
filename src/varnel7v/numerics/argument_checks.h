// Checks of the counts that callers pass with their arrays.
//
// The routines of this directory take a count beside each array, as their
// callers keep arrays of fixed size with only the first n values in use.  A
// count below what a routine needs, or beyond the storage it is given, is a
// caller's error; it ends the run with a diagnostic instead of reading or
// writing past an array.
#pragma once

#include <cstddef>
#include <string>

#include "common/units.h"

namespace varnel7v::detail {

[[noreturn]] inline void bad_count(const char* routine, const char* what,
                                   long long count, const char* relation,
                                   long long limit) {
  common::error_stop(std::string(routine) + ": " + what + " " +
                     std::to_string(count) + " " + relation + " " +
                     std::to_string(limit));
}

// n must lie in [minimum, capacity].
inline void check_count(const char* routine, const char* what, int n,
                        int minimum, std::size_t capacity) {
  if (n < minimum) bad_count(routine, what, n, "is below", minimum);
  if (static_cast<std::size_t>(n) > capacity) {
    bad_count(routine, what, n, "exceeds the array size",
              static_cast<long long>(capacity));
  }
}

}  // namespace varnel7v::detail
