// Fixed-column text: layouts and field conversions.
//
// A layout is the Fortran-style list of descriptors in which every text
// file of the system is given: Iw, Fw.d, Ew.d, Ew.dEe, Dw.d, Aw, nX, kP,
// slashes, quoted literals (single or double quotes, a doubled quote standing
// for one), a repeat count before a data descriptor (10E12.4) and repeated
// groups n(...), nested.  Items are matched to the data descriptors in order;
// when the layout ends with items left, a new record begins and the layout
// resumes at its last top-level group (reversion), or at its start when it
// has none.  A scale factor kP holds for the rest of the statement, across
// slashes and reversion; every statement starts at 0P.
//
// Input rules: blanks in numeric fields are ignored and a blank field is 0;
// a numeric field without a decimal point takes its last d digits as
// decimals; an exponent is introduced by E, D or Q (either case) or by a bare
// sign; the result is the correctly rounded binary32 or binary64 value.
// Output rules: right-justified integers, F rounded to d decimals, E/D
// exponent forms (1P gives one digit before the point, exponents of 100..999
// drop the letter), and a value that does not fit fills its field with "*".
// Decimal ties round to even on the exact binary value.  Conversions never
// depend on the C locale and allocate nothing once their buffers are warm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

// Widths, decimals, skips and scale factors in a layout are limited to
// this, so that every field fits the converters' fixed buffers (repeat
// counts go to 9999).
inline constexpr int max_layout_number = 255;

// One parsed descriptor.  Groups are flattened into a group_begin, which
// carries the repeat count, the group's descriptors and a group_end.
struct Descriptor {
  enum class Kind : std::uint8_t {
    integer,      // Iw
    fixed,        // Fw.d
    exponent,     // Ew.d, Ew.dEe, Dw.d (letter E or D)
    text,         // Aw
    skip,         // nX: width = n
    scale,        // kP: width = k
    slash,        // /
    literal,      // quoted text: literal_begin, literal_length
    group_begin,  // n(
    group_end,    // )
  };
  Kind kind;
  char letter = 'E';
  std::int32_t repeat = 1;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  std::int32_t exponent_digits = 0;  // 0: the default two- or three-digit form
  std::uint32_t literal_begin = 0;
  std::uint32_t literal_length = 0;
};

class Layout {
 public:
  // Parses a layout such as  "0",A3,"   WLBEG=",F10.4,1P,10E12.4,/,7X
  // (the outer parentheses are optional).  Commas separate descriptors; they
  // may be left out after kP and around slashes.  A malformed layout is a
  // program error and throws std::invalid_argument.
  explicit Layout(std::string_view text);

  std::span<const Descriptor> descriptors() const { return descriptors_; }
  std::string_view literal(const Descriptor& d) const {
    return std::string_view(literals_).substr(d.literal_begin,
                                              d.literal_length);
  }
  // Where processing resumes when the layout ends with items left: the
  // index of the last top-level group_begin, or 0.
  std::size_t reversion_point() const { return reversion_; }

 private:
  std::vector<Descriptor> descriptors_;
  std::string literals_;
  std::size_t reversion_ = 0;
};

// Formats `items` by `layout`.  Each record is built in `record` (which
// keeps its capacity from call to call) and handed to `emit` as soon as it
// is finished; a statement gives at least one record.  An item whose type
// does not suit its descriptor (a real under I, an integer under F) is a
// program error and throws std::invalid_argument.
using RecordSink = void (*)(std::string_view record, void* context);
void format_records(const Layout& layout, std::span<const OutItem> items,
                    std::string& record, RecordSink emit, void* context);

// Reads `items` by `layout`, asking `next_record` for each record it needs
// (it returns an empty optional at end of file); a statement takes at least
// one record.  Returns an empty optional on success, otherwise what failed.
// Items before the failing field keep the values they were given.  A
// literal in an input layout skips the columns it occupies; an item of the
// wrong type throws as on output.
struct ReadFailure {
  enum class Kind { end_of_file, conversion } kind;
  std::string detail;  // the offending field and its columns
};
using RecordSource = std::optional<std::string_view> (*)(void* context);
std::optional<ReadFailure> read_records(const Layout& layout,
                                        std::span<const InItem> items,
                                        RecordSource next_record,
                                        void* context);

// Field conversions, for readers that convert single columns themselves
// (the line-list readers scan millions of records).  Each returns an empty
// optional on a conversion failure.  A value beyond the binary range reads
// as infinity, one below it as zero.  The integer conversion is defined
// here, so that its caller gets the value without a trip through memory.
inline std::optional<std::int32_t> parse_integer_field(std::string_view field) {
  bool negative = false;
  bool sign = false;
  bool any = false;
  std::int64_t value = 0;
  for (const char c : field) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    if (d < 10) {
      any = true;
      value = value * 10 + d;
      if (value > std::int64_t{1} << 31) return std::nullopt;
    } else if (c == ' ') {
      continue;
    } else if ((c == '+' || c == '-') && !sign && !any) {
      sign = true;
      negative = c == '-';
    } else {
      return std::nullopt;
    }
  }
  if (sign && !any) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}
std::optional<double> parse_real_field(std::string_view field, int decimals,
                                       int scale = 0);
std::optional<float> parse_real32_field(std::string_view field, int decimals,
                                        int scale = 0);

// Output conversions of single fields, appended to `out`.  Widths, decimals
// and scale factors are within max_layout_number, exponent digits within 9
// (std::invalid_argument otherwise).  Infinities and NaNs are written
// as "Infinity", "Inf" or "NaN" (with "-" before a negative infinity), as
// far as the width allows.  An exponent form whose scale factor leaves no
// significant digit (k <= -d or k > d + 1) fills its field with "*".
void put_integer_field(std::string& out, std::int64_t value, int width);
void put_fixed_field(std::string& out, double value, int width, int decimals,
                     int scale = 0);
void put_exponent_field(std::string& out, double value, int width,
                        int decimals, int exponent_digits = 0, int scale = 0,
                        char letter = 'E');

}  // namespace common
