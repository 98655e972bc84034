// One text record of a line list, read field by field.
//
// The line-list readers scan lists of millions of lines and convert only the
// columns they need, so they take fields one at a time instead of through a
// whole layout.  Columns count from 1; columns beyond the end of a short
// record read as blanks.  A malformed number is a failure of the unit-file
// layer naming the unit, its file, the record's number and the columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/layout.h"

namespace common {

class ListRecord {
 public:
  ListRecord(int unit, std::int64_t number, std::string_view text)
      : unit_(unit), number_(number), text_(text) {}

  std::int64_t number() const { return number_; }

  // Columns first .. first + width - 1, cut at the record's end.
  std::string_view columns(std::size_t first, std::size_t width) const {
    if (first > text_.size()) return {};
    return text_.substr(first - 1, width);
  }

  // Fw.d read into a binary64 or a binary32 item; Iw.
  double real(std::size_t first, std::size_t width, int decimals) const {
    if (auto v = parse_real_field(columns(first, width), decimals)) return *v;
    conversion_failure(first, width);
  }
  float real32(std::size_t first, std::size_t width, int decimals) const {
    if (auto v = parse_real32_field(columns(first, width), decimals)) return *v;
    conversion_failure(first, width);
  }
  std::int32_t integer(std::size_t first, std::size_t width) const {
    if (auto v = parse_integer_field(columns(first, width))) return *v;
    conversion_failure(first, width);
  }

  // Aw into a text cell of `length` bytes: the rightmost `length`
  // characters when the field is at least that wide, otherwise the field's
  // characters followed by blanks.
  void text(std::size_t first, std::size_t width, char* cell,
            std::size_t length) const {
    const std::string_view field = columns(first, width);
    const std::size_t skip = width >= length ? width - length : 0;
    for (std::size_t j = 0; j < length; ++j) {
      const std::size_t col = skip + j;
      cell[j] = col < width && col < field.size() ? field[col] : ' ';
    }
  }

  // True when the columns hold exactly `chars` (blanks beyond the record's
  // end included).
  bool holds(std::size_t first, std::string_view chars) const {
    const std::string_view field = columns(first, chars.size());
    for (std::size_t j = 0; j < chars.size(); ++j) {
      const char c = j < field.size() ? field[j] : ' ';
      if (c != chars[j]) return false;
    }
    return true;
  }

 private:
  [[noreturn]] void conversion_failure(std::size_t first,
                                       std::size_t width) const;

  int unit_;
  std::int64_t number_;
  std::string_view text_;
};

}  // namespace common
