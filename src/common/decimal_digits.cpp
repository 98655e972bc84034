// Correctly rounded decimal digits.
//
// The general path is std::to_chars with a precision, which rounds the
// exact binary value.  Most fields of a listing take a shorter path: the
// value times an exact power of ten (one rounding) is rounded to an integer
// in binary64 whenever the rounding error provably cannot move it across a
// half-way point; only values near a tie go the general way.
#include "common/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace common {
namespace {

// The powers of ten that binary64 holds exactly.
constexpr double exact_powers[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int max_exact_power = 22;
// Integers below this are exact in binary64 with room to spare: their ulp
// is at most 1/8, far below the half-way margin.
constexpr double fast_limit = 1e15;

// magnitude x 10^power rounded to an integer, ties to even, when that can
// be decided from one binary64 product or quotient; false otherwise.
bool round_scaled(double magnitude, int power, std::uint64_t& result) {
  if (power > max_exact_power || power < -max_exact_power) return false;
  const double y = power >= 0 ? magnitude * exact_powers[power]
                              : magnitude / exact_powers[-power];
  if (!(y < fast_limit)) return false;
  const double whole = std::floor(y);
  const double fraction = y - whole;  // exact
  // y is within half an ulp (at most y * 2^-53) of the exact product: a
  // fraction clear of 1/2 by y * 2^-52 rounds the same either way.
  if (std::fabs(fraction - 0.5) <= y * 0x1p-52) return false;
  result = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

void put_integer(std::uint64_t value, std::size_t min_digits,
                 DecimalDigits& out) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  const std::size_t zeros = n < min_digits ? min_digits - n : 0;
  std::memset(out.digits, '0', zeros);
  std::memcpy(out.digits + zeros, buf, n);
  out.size = zeros + n;
}

// |value| rounded to a multiple of 10^places with places > 0, from the
// exact expansion: the rounded multiple's digits, then `places` zeros
// implied before the point.
void round_above_point(double magnitude, int places, DecimalDigits& out) {
  char* const first = out.digits + 1;  // digits[0] takes a carry
  const auto r = std::to_chars(first, out.digits + sizeof out.digits,
                               magnitude, std::chars_format::fixed, 1074);
  std::ptrdiff_t int_digits = 0;
  while (first[int_digits] != '.') ++int_digits;
  if (int_digits == 1 && first[0] == '0') int_digits = 0;
  const std::ptrdiff_t keep = int_digits - places;
  if (keep < 0) {  // below half the unit
    out.digits[0] = '0';
    out.size = 1;
    out.point = 1 + places;
    return;
  }
  const char next = first[keep];
  bool rest = false;
  for (const char* p = first + keep + 1; p < r.ptr; ++p)
    if (*p != '0' && *p != '.') rest = true;
  const bool odd = keep > 0 && ((first[keep - 1] - '0') & 1) != 0;
  out.digits[0] = '0';
  if (next > '5' || (next == '5' && (rest || odd))) {
    std::ptrdiff_t i = keep;
    while (i > 0 && first[i - 1] == '9') first[--i] = '0';
    ++out.digits[i];
  }
  std::size_t size = static_cast<std::size_t>(keep);
  if (out.digits[0] != '0') {
    ++size;
  } else if (size == 0) {
    size = 1;  // rounded down to zero: the digit "0"
  } else {
    std::memmove(out.digits, first, size);
  }
  out.size = size;
  out.point = static_cast<int>(size) + places;
}

}  // namespace

void fixed_digits(double magnitude, int places, DecimalDigits& out) {
  if (places < 0) return round_above_point(magnitude, -places, out);
  std::uint64_t scaled;
  if (round_scaled(magnitude, places, scaled)) {
    put_integer(scaled, static_cast<std::size_t>(places) + 1, out);
    out.point = static_cast<int>(out.size) - places;
    return;
  }
  const auto r = std::to_chars(out.digits, out.digits + sizeof out.digits,
                               magnitude, std::chars_format::fixed, places);
  char* end = r.ptr;
  char* const dot = static_cast<char*>(
      std::memchr(out.digits, '.', static_cast<std::size_t>(end - out.digits)));
  if (dot != nullptr) {
    std::memmove(dot, dot + 1, static_cast<std::size_t>(end - dot - 1));
    --end;
  }
  out.size = static_cast<std::size_t>(end - out.digits);
  out.point = static_cast<int>(out.size) - places;
}

void significant_digits(double magnitude, int count, DecimalDigits& out) {
  const std::size_t n = static_cast<std::size_t>(count);
  if (magnitude == 0.0) {
    std::memset(out.digits, '0', n);
    out.size = n;
    out.point = 0;
    return;
  }
  if (count <= 15 && std::isnormal(magnitude)) {
    // The decimal exponent is floor(e2 log10 2) or one more.
    const int e2 = std::ilogb(magnitude);
    int exponent = static_cast<int>(std::floor(e2 * 0.30102999566398120));
    const double lower = exact_powers[count - 1];
    const double upper = exact_powers[count];
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
      const int power = count - 1 - exponent;
      if (power > max_exact_power || power < -max_exact_power) break;
      const double y = power >= 0 ? magnitude * exact_powers[power]
                                  : magnitude / exact_powers[-power];
      if (y >= upper) continue;
      // Too close to a power of ten to be sure of the exponent.
      if (y < lower * (1 + 0x1p-50) || y > upper * (1 - 0x1p-50)) break;
      std::uint64_t rounded;
      if (!round_scaled(magnitude, power, rounded)) break;
      if (rounded == static_cast<std::uint64_t>(upper)) {
        rounded /= 10;  // 9.99.. carried into the next power
        ++exponent;
      }
      put_integer(rounded, n, out);
      out.point = exponent;
      return;
    }
  }
  // "d.ddde+xx"
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude,
                               std::chars_format::scientific, count - 1);
  std::size_t size = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') out.digits[size++] = *p;
  out.size = size;
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  out.point = exponent;
}

}  // namespace common
