// Field conversions against gfortran's runtime, case by case, from the table
// that tools/format_oracle/ generated (random values per descriptor: ties,
// carries, overflowing fields, tiny, huge, special values; well-formed and
// malformed input fields).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"
#include "common/text_io.h"

namespace {

// One row of the oracle table; the first letter of kind picks a write (value and field filled) or
// a read (field and result filled).
struct Case {
  std::string kind;    // W8 W4 WI: a write; R8 R4 RI: a read
  std::string layout;
  std::string value;   // a write's value (bits in hex, or the integer)
  std::string field;   // a read's field, a write's expected field
  std::string result;  // a read's expected value (bits in hex, or ERR)
};

std::vector<Case> load_cases() {
  // A missing table opens as a failed stream and yields no cases, which TableIsPresent catches.
  std::ifstream in(std::string(SOURCE_DIR) +
                   "/tests/common/data/format_oracle.txt");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Case c;
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    c.kind = line.substr(0, sp1);
    // The layout runs from the first space to the second, so it can hold no blank.
    c.layout = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t bar1 = line.find('|');
    const std::size_t bar2 = line.rfind('|');
    // The field lies between the first and the last bar, so it may keep blanks and inner bars.
    c.field = line.substr(bar1 + 1, bar2 - bar1 - 1);
    if (c.kind[0] == 'W') {
      // A write row reads "kind layout value |field|": the value stops one character before the
      // first bar, dropping the space there.
      c.value = line.substr(sp2 + 1, bar1 - sp2 - 2);
    } else {
      // A read row ends "|field| result": the result starts after the bar and one space.
      c.result = line.substr(bar2 + 2);
    }
    cases.push_back(c);
  }
  return cases;
}

const std::vector<Case>& cases() {
  // Loaded once, on first use, and shared by all three tests.
  static const std::vector<Case> all = load_cases();
  return all;
}

template <class Bits>
Bits hex_bits(const std::string& hex) {
  // Parsed as hexadecimal and narrowed to Bits; text that is not hexadecimal throws.
  return static_cast<Bits>(std::stoull(hex, nullptr, 16));
}

std::string hex(std::uint64_t bits, int digits) {
  static const char* const xdigits = "0123456789ABCDEF";
  std::string s(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, bits >>= 4)
    s[static_cast<std::size_t>(i)] = xdigits[bits & 15];
  return s;
}

std::string written(const Case& c) {
  const common::Layout layout(c.layout);
  std::string text;
  if (c.kind == "W8") {
    double x;
    const std::uint64_t bits = hex_bits<std::uint64_t>(c.value);
    // The value is rebuilt from its exact bits, so signed zeros, infinities and NaN payloads reach
    // the formatter unchanged.
    std::memcpy(&x, &bits, sizeof x);
    text = common::format_text(layout, x);
  } else if (c.kind == "W4") {
    float x;
    const std::uint32_t bits = hex_bits<std::uint32_t>(c.value);
    std::memcpy(&x, &bits, sizeof x);
    text = common::format_text(layout, x);
  } else {
    text = common::format_text(layout, std::stoi(c.value));
  }
  return text.substr(0, text.size() - 1);  // the record's line feed
}

std::string read(const Case& c) {
  const common::Layout layout(c.layout);
  double x8 = 0;
  float x4 = 0;
  std::int32_t i = 0;
  // Reads into x8 unless the kind is R4 or RI.
  common::InItem item{common::OutItem::Kind::real64, &x8};
  if (c.kind == "R4") item = {common::OutItem::Kind::real32, &x4};
  if (c.kind == "RI") item = {common::OutItem::Kind::integer, &i};
  // Hands out the field as the only record; a layout that asks for a second one gets end of file.
  struct Source {
    std::string_view record;
    bool given = false;
  } source{c.field};
  const auto failure = common::read_records(
      layout, std::span(&item, 1),
      [](void* context) -> std::optional<std::string_view> {
        auto& s = *static_cast<Source*>(context);
        if (s.given) return std::nullopt;
        s.given = true;
        return s.record;
      },
      &source);
  // Every failure, end of file or conversion, is the single answer "ERR".
  if (failure) return "ERR";
  if (c.kind == "RI") return std::to_string(i);
  std::uint64_t bits = 0;
  if (c.kind == "R4") {
    std::uint32_t b;
    std::memcpy(&b, &x4, sizeof b);
    // Reals are compared as bit patterns, so 0 and -0, or two NaNs, are told apart.
    return hex(b, 8);
  }
  std::memcpy(&bits, &x8, sizeof bits);
  return hex(bits, 16);
}

// Without this floor an empty or missing table would let both oracle tests pass with no cases.
TEST(FieldOracle, TableIsPresent) { EXPECT_GT(cases().size(), 7000u); }

TEST(FieldOracle, OutputFieldsMatchGfortran) {
  for (const Case& c : cases()) {
    if (c.kind[0] != 'W') continue;
    EXPECT_EQ(written(c), c.field) << c.kind << " " << c.layout << " "
                                   << c.value;
  }
}

TEST(FieldOracle, InputFieldsMatchGfortran) {
  for (const Case& c : cases()) {
    if (c.kind[0] != 'R') continue;
    // The field is printed between bars so that leading and trailing blanks show.
    EXPECT_EQ(read(c), c.result) << c.kind << " " << c.layout << " |"
                                 << c.field << "|";
  }
}

}  // namespace
