// Output conversion of numeric fields.
//
// The digits come correctly rounded from decimal_digits.h; everything here
// is placing digits, signs and exponents in the field.  A field is built in
// a local buffer and appended to the record in one piece.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/decimal_digits.h"
#include "common/layout.h"

namespace common {
namespace {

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

// A field assembled from its right-justified parts.
class Field {
 public:
  explicit Field(std::size_t width) : width_(width) {}
  bool fits(std::size_t length) const { return length <= width_; }
  void start(std::size_t length) {
    std::memset(buf_, ' ', width_ - length);
    size_ = width_ - length;
  }
  void put(char c) { buf_[size_++] = c; }
  void put(std::string_view chars) {
    if (chars.empty()) return;  // an empty view may hold no pointer
    std::memcpy(buf_ + size_, chars.data(), chars.size());
    size_ += chars.size();
  }
  void put_repeated(char c, std::size_t n) {
    std::memset(buf_ + size_, c, n);
    size_ += n;
  }
  void finish(std::string& out) const { out.append(buf_, size_); }

 private:
  char buf_[max_layout_number];
  std::size_t width_;
  std::size_t size_ = 0;
};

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

  // |value| x 10^k rounded to d decimals: the digits of |value| rounded to
  // d + k decimals with the point moved k places.
  DecimalDigits dec;
  fixed_digits(std::fabs(value), decimals + scale, dec);
  const std::ptrdiff_t point = dec.point + scale;
  const std::size_t d = static_cast<std::size_t>(decimals);

  // The integer part without leading zeros; the fraction, zeros first when
  // the point stands left of the digits.
  std::string_view int_part, frac_part;
  std::size_t frac_zeros = 0;
  if (point <= 0) {
    frac_zeros = static_cast<std::size_t>(-point);
    frac_part = std::string_view(dec.digits, d - frac_zeros);
  } else {
    const std::size_t p = static_cast<std::size_t>(point);
    int_part = std::string_view(dec.digits, p);
    frac_part = std::string_view(dec.digits + p, d);
  }
  while (!int_part.empty() && int_part.front() == '0') int_part.remove_prefix(1);

  // The zero before the point is written when there is room for it, and
  // always when there are no decimals.
  Field field(static_cast<std::size_t>(width));
  const std::size_t bare = (negative ? 1 : 0) + int_part.size() + 1 + d;
  const bool zero = int_part.empty() && (field.fits(bare + 1) || d == 0);
  const std::size_t total = bare + (zero ? 1 : 0);
  if (!field.fits(total)) return fill_stars(out, width);
  field.start(total);
  if (negative) field.put('-');
  if (zero) field.put('0');
  field.put(int_part);
  field.put('.');
  field.put_repeated('0', frac_zeros);
  field.put(frac_part);
  field.finish(out);
}

void put_exponent_field(std::string& out, double value, int width,
                        int decimals, int exponent_digits, int scale,
                        char letter) {
  check_field(width, decimals, scale);
  if (exponent_digits < 0 || exponent_digits > 9)
    throw std::invalid_argument("exponent digits out of range");
  if (!std::isfinite(value)) return put_special(out, value, width);
  // Significant digits: d + k with k <= 0 (-k zeros after the point), d + 1
  // with k > 0 (k digits before the point).
  const int significant = scale <= 0 ? decimals + scale : decimals + 1;
  if (significant < 1 || scale > decimals + 1) return fill_stars(out, width);

  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  DecimalDigits dec;
  significant_digits(magnitude, significant, dec);
  // d.ddd x 10^x is 0.dddd x 10^(x+1); k digits before the point take k
  // from that.  Zero has exponent 0 in every form.
  const int shown = magnitude == 0.0 ? 0 : dec.point + 1 - scale;

  // The exponent part: letter, sign and two digits, or sign and three
  // digits from 100 to 999; with a digit count e, always letter, sign and e
  // digits.
  const int exp_abs = std::abs(shown);
  int exp_width = exponent_digits;
  if (exponent_digits == 0) {
    if (exp_abs > 999) return fill_stars(out, width);
    exp_width = exp_abs <= 99 ? 2 : 3;
  } else {
    int limit = 1;
    for (int i = 0; i < exponent_digits && limit <= exp_abs; ++i) limit *= 10;
    if (exp_abs >= limit) return fill_stars(out, width);
  }
  const bool with_letter = exponent_digits != 0 || exp_abs <= 99;
  char exp_text[16];
  std::size_t exp_size = 0;
  if (with_letter) exp_text[exp_size++] = letter;
  exp_text[exp_size++] = shown < 0 ? '-' : '+';
  for (int i = exp_width - 1, v = exp_abs; i >= 0; --i, v /= 10)
    exp_text[exp_size + static_cast<std::size_t>(i)] =
        static_cast<char>('0' + v % 10);
  exp_size += static_cast<std::size_t>(exp_width);

  // The mantissa: "0." (the zero when there is room), -k zeros and the
  // digits; or k digits, ".", and the rest.
  const std::size_t lead = scale > 0 ? static_cast<std::size_t>(scale) : 0;
  const std::size_t zeros = scale < 0 ? static_cast<std::size_t>(-scale) : 0;
  Field field(static_cast<std::size_t>(width));
  const std::size_t bare =
      (negative ? 1 : 0) + dec.size + 1 + zeros + exp_size;
  const bool zero = lead == 0 && field.fits(bare + 1);
  const std::size_t total = bare + (zero ? 1 : 0);
  if (!field.fits(total)) return fill_stars(out, width);
  field.start(total);
  if (negative) field.put('-');
  if (zero) field.put('0');
  field.put({dec.digits, lead});
  field.put('.');
  field.put_repeated('0', zeros);
  field.put({dec.digits + lead, dec.size - lead});
  field.put({exp_text, exp_size});
  field.finish(out);
}

}  // namespace common
