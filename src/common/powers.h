// The two power rules every computation of the system follows.
#pragma once

#include <cmath>
#include <cstdint>

namespace common {

// x^n for an integer n: square-and-multiply, low bit first, in 80-bit
// extended precision, rounded to binary64 once at the end.  n = 0 gives 1.0;
// a negative n inverts the base first.
inline double ipow(double x, std::int64_t n) {
  long double base = x;
  std::uint64_t m = n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1
                          : static_cast<std::uint64_t>(n);
  if (n < 0) base = 1.0L / base;
  long double result = 1.0L;
  while (m != 0) {
    if (m & 1u) result *= base;
    m >>= 1;
    if (m != 0) base *= base;
  }
  return static_cast<double>(result);
}

// 10^x computed as exp(2.30258509299405 x), with exactly that constant
// (not ln 10 to full precision), where a computation is fixed that way.
inline double exp10_fixed(double x) { return std::exp(2.30258509299405 * x); }

}  // namespace common
