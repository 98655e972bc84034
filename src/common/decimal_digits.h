// Decimal digits of a binary64 magnitude, correctly rounded (ties to even
// on the exact binary value) at a fixed decimal place or to a number of
// significant digits.  The output fields are built from these.
#pragma once

#include <cstddef>

namespace common {

struct DecimalDigits {
  // Room for the 309 integer digits of the largest binary64 and the 1074
  // fraction digits of the exact expansion of the smallest.
  char digits[1500];
  std::size_t size = 0;
  // fixed_digits: the decimal point stands `point` digits from the left
  // (0: before the first digit).  significant_digits: the value is
  // d.ddd x 10^point.
  int point = 0;
};

// `magnitude` (finite, not negative) rounded to `places` decimals; `places`
// may be negative (a multiple of 10^-places).  At least one digit stands
// before the point, so the digits are "0" and more for values below 1.
void fixed_digits(double magnitude, int places, DecimalDigits& out);

// `magnitude` (finite, not negative) rounded to `count` >= 1 significant
// digits; zero gives `count` zeros and exponent 0.
void significant_digits(double magnitude, int count, DecimalDigits& out);

}  // namespace common
