// Output conversion of numeric fields.
//
// The digits come from std::to_chars with a precision, which rounds the
// exact binary value correctly, decimal ties to even, without regard to the
// C locale.  Everything after that is placing digits, signs and exponents
// in the field.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/layout.h"

namespace common {
namespace {

// Fixed-point digits of any binary64 value at any layout precision: 309
// integer digits, and up to 1074 fraction digits for the exact expansion.
constexpr std::size_t digit_buffer = 1500;

void check_field(int width, int decimals, int scale) {
  if (width < 1 || width > max_layout_number || decimals < 0 ||
      decimals > max_layout_number || std::abs(scale) > max_layout_number)
    throw std::invalid_argument("field width, decimals or scale factor out "
                                "of range");
}

void fill_stars(std::string& out, int width) {
  out.append(static_cast<std::size_t>(width), '*');
}

void put_right(std::string& out, std::string_view text, int width) {
  out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out.append(text);
}

// Infinity and NaN, spelled out as far as the width allows.
void put_special(std::string& out, double value, int width) {
  std::string_view text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (value > 0) {
    text = width >= 8 ? "Infinity" : "Inf";
  } else {
    text = width >= 9 ? "-Infinity" : "-Inf";
  }
  if (text.size() > static_cast<std::size_t>(width)) {
    fill_stars(out, width);
  } else {
    put_right(out, text, width);
  }
}

// A decimal number as a digit string with the point `point` digits from its
// left end (negative: that many zeros stand between point and digits).
struct Decimal {
  const char* digits;
  std::size_t size;
  std::ptrdiff_t point;
};

// |value| rounded to a multiple of 10^-places, places < 0, from its exact
// expansion with ties to even.  The digits are written to `buf`.
Decimal round_above_point(double magnitude, int places, char* buf) {
  // The exact expansion: integer digits, '.', 1074 fraction digits.
  const auto r = std::to_chars(buf + 1, buf + digit_buffer, magnitude,
                               std::chars_format::fixed, 1074);
  char* const first = buf + 1;
  std::size_t int_digits = 0;
  while (first[int_digits] != '.') ++int_digits;
  if (int_digits == 1 && first[0] == '0') int_digits = 0;
  const std::ptrdiff_t keep =
      static_cast<std::ptrdiff_t>(int_digits) + places;
  if (keep < 0) return {buf, 0, 0};
  // The digit after the kept ones, and whether anything non-zero follows.
  const char next = first[keep];
  bool rest = false;
  for (const char* p = first + keep + 1; p < r.ptr; ++p)
    if (*p != '0' && *p != '.') rest = true;
  const bool odd = keep > 0 && ((first[keep - 1] - '0') & 1) != 0;
  const bool up = next > '5' || (next == '5' && (rest || odd));
  buf[0] = '0';
  if (up) {
    std::ptrdiff_t i = keep;
    while (i > 0 && first[i - 1] == '9') first[--i] = '0';
    ++buf[i];  // buf[0] takes a carry out of the leading digit
  }
  const bool carried = buf[0] != '0';
  return {carried ? buf : first,
          static_cast<std::size_t>(keep) + (carried ? 1 : 0), 0};
}

}  // namespace

void put_integer_field(std::string& out, std::int64_t value, int width) {
  check_field(width, 0, 0);
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  if (text.size() > static_cast<std::size_t>(width)) {
    fill_stars(out, width);
  } else {
    put_right(out, text, width);
  }
}

void put_fixed_field(std::string& out, double value, int width, int decimals,
                     int scale) {
  check_field(width, decimals, scale);
  if (!std::isfinite(value)) return put_special(out, value, width);
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  char buf[digit_buffer];

  // The digits of |value| x 10^scale rounded to `decimals` places: those of
  // |value| rounded to decimals + scale places, the point moved by scale.
  const int places = decimals + scale;
  Decimal dec;
  if (places >= 0) {
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude,
                                 std::chars_format::fixed, places);
    std::size_t int_digits = 0;
    while (buf + int_digits < r.ptr && buf[int_digits] != '.') ++int_digits;
    // Close the gap left by the point.
    char* const end = places > 0 ? r.ptr - 1 : r.ptr;
    for (char* p = buf + int_digits; p < end; ++p) p[0] = p[1];
    dec = {buf, static_cast<std::size_t>(end - buf),
           static_cast<std::ptrdiff_t>(int_digits) + scale};
  } else {
    dec = round_above_point(magnitude, places, buf);
    dec.point = static_cast<std::ptrdiff_t>(dec.size) - decimals;
  }

  // Integer part without leading zeros; the fraction, zeros first when the
  // point lies left of the digits.
  std::string_view int_part, frac_part;
  std::size_t frac_zeros = 0;
  if (dec.point <= 0) {
    frac_zeros = static_cast<std::size_t>(-dec.point);
    frac_part = std::string_view(dec.digits, dec.size);
  } else {
    int_part = std::string_view(dec.digits, static_cast<std::size_t>(dec.point));
    frac_part = std::string_view(dec.digits + dec.point,
                                 dec.size - static_cast<std::size_t>(dec.point));
  }
  while (!int_part.empty() && int_part.front() == '0') int_part.remove_prefix(1);

  // The zero before the point is written when there is room for it, and
  // always when there are no decimals.
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t bare = (negative ? 1 : 0) + int_part.size() + 1 +
                           static_cast<std::size_t>(decimals);
  const bool zero = int_part.empty() && (bare + 1 <= w || decimals == 0);
  const std::size_t total = bare + (zero ? 1 : 0);
  if (total > w) return fill_stars(out, width);
  out.append(w - total, ' ');
  if (negative) out.push_back('-');
  if (zero) out.push_back('0');
  out.append(int_part);
  out.push_back('.');
  out.append(frac_zeros, '0');
  out.append(frac_part);
}

void put_exponent_field(std::string& out, double value, int width,
                        int decimals, int exponent_digits, int scale,
                        char letter) {
  check_field(width, decimals, scale);
  if (!std::isfinite(value)) return put_special(out, value, width);
  // Significant digits: d + k with k <= 0 (zeros after the point), d + 1
  // with k > 0 (k digits before the point).
  const int significant = scale <= 0 ? decimals + scale : decimals + 1;
  if (significant < 1 || scale > decimals + 1) return fill_stars(out, width);

  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  char buf[digit_buffer];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude,
                               std::chars_format::scientific, significant - 1);
  // "d.ddde+xx": gather the digits and the exponent.
  char digits[max_layout_number + 2];
  std::size_t n = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  // 0.ddd x 10^(x+1) with scale 0; k digits before the point take k from
  // the exponent.  Zero has exponent 0 in every form.
  const int shown = magnitude == 0.0 ? 0 : exponent + 1 - scale;

  // The exponent part: letter, sign and two digits, or sign and three digits
  // up to 999; with an explicit digit count, always letter and sign.
  char exp_text[16];
  std::size_t exp_size = 0;
  const int exp_abs = std::abs(shown);
  int exp_width = exponent_digits;
  if (exponent_digits == 0) {
    exp_width = exp_abs <= 99 ? 2 : 3;
    if (exp_abs > 999) return fill_stars(out, width);
  } else {
    int limit = 1;
    for (int i = 0; i < exponent_digits && limit <= exp_abs; ++i) limit *= 10;
    if (exp_abs >= limit) return fill_stars(out, width);
  }
  if (exponent_digits != 0 || exp_abs <= 99) exp_text[exp_size++] = letter;
  exp_text[exp_size++] = shown < 0 ? '-' : '+';
  for (int i = exp_width - 1, v = exp_abs; i >= 0; --i, v /= 10)
    exp_text[exp_size + static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
  exp_size += static_cast<std::size_t>(exp_width);

  // The mantissa: "0." (the zero when there is room), -k zeros, the digits;
  // or k digits, ".", the rest.
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t lead = scale > 0 ? static_cast<std::size_t>(scale) : 0;
  const std::size_t zeros = scale < 0 ? static_cast<std::size_t>(-scale) : 0;
  const std::size_t bare = (negative ? 1 : 0) + n + 1 + zeros + exp_size;
  const bool zero = lead == 0 && bare + 1 <= w;
  const std::size_t total = bare + (zero ? 1 : 0);
  if (total > w) return fill_stars(out, width);
  out.append(w - total, ' ');
  if (negative) out.push_back('-');
  if (zero) out.push_back('0');
  out.append(digits, lead);
  out.push_back('.');
  out.append(zeros, '0');
  out.append(digits + lead, n - lead);
  out.append(exp_text, exp_size);
}

}  // namespace common
