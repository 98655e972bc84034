// Input conversion of numeric fields.
//
// A real field is scanned once into a clean decimal string "digits e exp"
// (blanks dropped, implied decimals and scale factor folded into the
// exponent) and converted by std::from_chars, which rounds correctly and
// ignores the C locale.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/layout.h"

namespace common {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The significant digits kept.  Correct rounding of a binary64 needs at
// most 768 of them; any non-zero digit beyond is kept as a sticky final 1.
constexpr std::size_t max_digits = 780;
// Exponents beyond this give infinity or zero whatever the digits are.
constexpr std::int64_t exponent_limit = 100000;

// Exact powers of ten: 10^k for k = 0..22 is exact in binary64 (and for
// k = 0..10 in binary32).
constexpr std::array<double, 23> exact_tens = [] {
  std::array<double, 23> t{};
  double p = 1.0;
  for (double& x : t) {
    x = p;
    p *= 10.0;
  }
  return t;
}();

// Short fields, the common case, need no decimal string: when the digits
// form an integer m and 10^|power| are both exact in Real, m x 10^power is
// one correctly rounded multiplication or division (Clinger's fast path).
// `m` holds the value of the n digits when n is at most 19.
template <class Real>
std::optional<Real> exact_quotient(std::uint64_t m, std::size_t n,
                                   std::int64_t power) {
  constexpr bool is_double = std::numeric_limits<Real>::digits == 53;
  constexpr std::size_t max_exact_digits = is_double ? 15 : 7;
  constexpr std::int64_t max_exact_power = is_double ? 22 : 10;
  if (n > max_exact_digits || power > max_exact_power ||
      power < -max_exact_power)
    return std::nullopt;
  const Real scale =
      static_cast<Real>(exact_tens[static_cast<std::size_t>(power < 0 ? -power : power)]);
  const Real mantissa = static_cast<Real>(m);
  return power < 0 ? mantissa / scale : mantissa * scale;
}

// Most fields are plain: blanks, a sign, then digits with at most one
// point and nothing else, and few enough digits for exact_quotient.  Such a
// field is read here in one tight pass; for any other (when this returns
// false) the full scan below decides, with the same result.
template <class Real>
bool parse_plain(std::string_view field, int decimals, int scale,
                 Real& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;  // a sign alone reads as zero: the full scan
  const char* const first = p;
  const char* point = nullptr;
  std::uint64_t m = 0;
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (d < 10) {
      m = 10 * m + d;  // wraps only beyond 19 digits, which are refused
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      return false;
    }
  }
  // At most as many significant digits as there are digits; m is exact
  // for up to 19 of them.
  const auto digits = static_cast<std::size_t>(end - first) - (point ? 1 : 0);
  if (digits > 19) return false;
  if (m == 0) {
    value = negative ? -Real(0) : Real(0);
    return true;
  }
  const std::int64_t power =
      (point ? -static_cast<std::int64_t>(end - point - 1) : -decimals) - scale;
  const std::optional<Real> v = exact_quotient<Real>(m, digits, power);
  if (!v) return false;
  value = negative ? -*v : *v;
  return true;
}

template <class Real>
std::optional<Real> parse_real(std::string_view field, int decimals,
                               int scale) {
  if (Real value; parse_plain(field, decimals, scale, value)) return value;
  char digits[max_digits + 32];
  std::size_t n = 0;        // digits kept in `digits` (after the sign)
  std::uint64_t m = 0;      // their value while n is at most 19
  std::int64_t power = 0;   // value = kept digits x 10^power
  bool sticky = false;      // a non-zero digit was dropped
  bool negative = false;
  bool point = false;
  bool exponent = false;

  std::size_t i = 0;
  const std::size_t size = field.size();
  auto skip_blanks = [&] {
    while (i < size && field[i] == ' ') ++i;
  };

  skip_blanks();
  if (i < size && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
    // A sign before nothing but blanks is a blank field: plain zero.
    skip_blanks();
    if (i == size) return Real(0);
  }
  // Mantissa: digits with at most one decimal point.
  for (; i < size; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (!is_digit(c)) break;
    if (point) --power;
    if (c == '0' && n == 0) continue;  // leading zeros carry no digits
    if (n < max_digits) {
      if (n < 19) m = 10 * m + static_cast<std::uint64_t>(c - '0');
      digits[n++] = c;
    } else {
      ++power;
      sticky = sticky || c != '0';
    }
  }
  // Exponent: a letter with an optional sign, or a sign alone.
  std::int64_t exp_value = 0;
  if (i < size) {
    char c = field[i];
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' ||
                        c == 'Q' || c == 'q';
    if (!letter && c != '+' && c != '-') return std::nullopt;
    if (letter) {
      ++i;
      skip_blanks();
      if (i < size) c = field[i];
    }
    bool exp_negative = false;
    if (i < size && (c == '+' || c == '-')) {
      exp_negative = c == '-';
      ++i;
    }
    bool any = false;
    for (; i < size; ++i) {
      const char e = field[i];
      if (e == ' ') continue;
      if (!is_digit(e)) return std::nullopt;
      any = true;
      if (exp_value < exponent_limit) exp_value = exp_value * 10 + (e - '0');
    }
    if (!any) return std::nullopt;
    exponent = true;
    power += exp_negative ? -exp_value : exp_value;
  }

  if (n == 0) return negative ? -Real(0) : Real(0);
  if (!point) power -= decimals;
  if (!exponent) power -= scale;
  if (sticky) {
    digits[n++] = '1';
    --power;
  }
  if (const auto fast = exact_quotient<Real>(m, n, power))
    return negative ? -*fast : *fast;
  if (power > exponent_limit) power = exponent_limit;
  if (power < -exponent_limit) power = -exponent_limit;

  char* end = digits + n;
  *end++ = 'e';
  end = std::to_chars(end, digits + sizeof digits, power).ptr;
  Real value{};
  const auto [ptr, ec] = std::from_chars(digits, end, value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range: infinity when the value is at least 1, else zero.
    const bool huge = power + static_cast<std::int64_t>(n) > 0;
    value = huge ? std::numeric_limits<Real>::infinity() : Real(0);
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> parse_real_field(std::string_view field, int decimals,
                                       int scale) {
  return parse_real<double>(field, decimals, scale);
}

std::optional<float> parse_real32_field(std::string_view field, int decimals,
                                        int scale) {
  return parse_real<float>(field, decimals, scale);
}

}  // namespace common
