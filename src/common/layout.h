// Fixed-column text: layouts and field conversions.
//
// A layout is the Fortran-style list of descriptors in which every text
// file of the system is given: Iw, Fw.d, Ew.d, Ew.dEe, Dw.d, Aw, nX, kP,
// slashes, quoted literals (single or double quotes), repeat counts n(...)
// and nD before a data descriptor.  Items are matched to the data
// descriptors in order; when the layout ends with items left, a new record
// begins and the layout resumes at its last top-level group (reversion).
//
// Input rules: blanks in numeric fields are ignored and a blank field is 0;
// a numeric field without a decimal point takes its last d digits as
// decimals; an exponent is introduced by E, D or Q (either case) or by a bare
// sign; the result is the correctly rounded binary32 or binary64 value.
// Output rules: right-justified integers, F rounded to d decimals, E/D
// exponent forms (1P gives one digit before the point, exponents of 100..999
// drop the letter), and a value that does not fit fills its field with "*".
// Conversions never depend on the C locale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A text cell: `length` characters held in a number cell, blank padded.
struct TextCell {
  const char* chars;
  std::size_t length;
};
struct TextCellRef {
  char* chars;
  std::size_t length;
};

// One item of a write list.
struct OutItem {
  enum class Kind : std::uint8_t { integer, real32, real64, text };
  Kind kind;
  std::int32_t i = 0;
  float f = 0.0f;
  double d = 0.0;
  TextCell t{nullptr, 0};
};

// One item of a read list: where the converted value goes.
struct InItem {
  OutItem::Kind kind;
  void* target;
  std::size_t length = 0;  // text cells: cell length
};

class Layout {
 public:
  // Parses a layout such as  "0",A3,"   WLBEG=",F10.4,1P,10E12.4,/,7X
  // (the outer parentheses are optional).  A malformed layout is a program
  // error and throws std::invalid_argument.
  explicit Layout(std::string_view descriptors);

  struct Node;  // parsed descriptor tree (defined in layout.cpp)
  const std::vector<Node>& nodes() const { return nodes_; }
  std::size_t reversion_point() const { return reversion_; }

 private:
  std::vector<Node> nodes_;
  std::size_t reversion_ = 0;
};

// Formats `items` by `layout`; every finished record is appended to
// `records` (which is cleared first).  No allocation once `records` has
// reached its working size.
void format_records(const Layout& layout, std::span<const OutItem> items,
                    std::vector<std::string>& records);

// Reads `items` by `layout`, asking `next_record` for each record it needs
// (it returns an empty optional at end of file).  Returns an empty optional
// on success, otherwise what failed.
struct ReadFailure {
  enum class Kind { end_of_file, conversion } kind;
  std::string detail;  // the offending field, for the diagnostic
};
using RecordSource = std::optional<std::string_view> (*)(void* context);
std::optional<ReadFailure> read_records(const Layout& layout,
                                        std::span<const InItem> items,
                                        RecordSource next_record,
                                        void* context);

// Field conversions, for readers that convert single columns themselves
// (the line-list readers scan millions of records).  Each returns an empty
// optional on a conversion failure.
std::optional<std::int32_t> parse_integer_field(std::string_view field);
std::optional<double> parse_real_field(std::string_view field, int decimals,
                                       int scale = 0);
std::optional<float> parse_real32_field(std::string_view field, int decimals,
                                        int scale = 0);

// Output conversions of single fields, appended to `out`.
void put_integer_field(std::string& out, std::int64_t value, int width);
void put_fixed_field(std::string& out, double value, int width, int decimals,
                     int scale = 0);
void put_exponent_field(std::string& out, double value, int width,
                        int decimals, int exponent_digits = 0, int scale = 0,
                        char letter = 'E');

}  // namespace common
