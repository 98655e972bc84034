// Layouts: parsing, matching items to descriptors, records, reversion,
// scale factors, and the field rules that the gfortran table does not
// reach (text cells, short records, skipped columns, failures).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"
#include "common/text_io.h"

namespace {

using common::format_text;
using common::Layout;

// Reads items by a layout from the given records.
struct Records {
  std::vector<std::string> lines;
  std::size_t next = 0;
};

std::optional<common::ReadFailure> read_from(
    Records& records, std::string_view layout,
    std::vector<common::InItem> items) {
  return common::read_records(
      Layout(layout), items,
      [](void* context) -> std::optional<std::string_view> {
        auto& r = *static_cast<Records*>(context);
        if (r.next == r.lines.size()) return std::nullopt;
        return r.lines[r.next++];
      },
      &records);
}

common::InItem real(double& x) { return {common::OutItem::Kind::real64, &x}; }
common::InItem integer(std::int32_t& i) {
  return {common::OutItem::Kind::integer, &i};
}
template <std::size_t N>
common::InItem text(std::array<char, N>& cell) {
  return {common::OutItem::Kind::text, cell.data(), N};
}
std::string cell_text(const std::array<char, 8>& cell) {
  return std::string(cell.data(), cell.size());
}

TEST(LayoutWrite, SpectrumRowLayoutRevertsAfterTwentyValues) {
  static const Layout row(R"("0",A6,1P,10E12.4,/,(7X,10E12.4))");
  const std::array<char, 8> label{'F', 'L', 'U', 'X', ' ', ' ', 'X', 'X'};
  std::vector<double> values;
  std::string expected = "0FLUX  ";
  for (int i = 1; i <= 25; ++i) {
    values.push_back(i);
    if (i == 11 || i == 21) expected += "\n       ";
    // 1P: one digit before the point, i = 12 is "  1.2000E+01".
    const std::string digits = std::to_string(i) + "0000";
    expected += "  " + digits.substr(0, 1) + "." + digits.substr(1, 4) +
                (i < 10 ? "E+00" : "E+01");
  }
  expected += "\n";
  EXPECT_EQ(format_text(row, label, values), expected);
}

TEST(LayoutWrite, RecordsAndStops) {
  struct Case {
    const char* layout;
    std::vector<std::int32_t> items;
    const char* expected;
  };
  const Case cases[] = {
      // Literals up to the next data descriptor are still written.
      {R"(I3," units",I3," more")", {5}, "  5 units\n"},
      {R"("HEADER",I3)", {}, "HEADER\n"},
      // A slash before the stop still ends the record.
      {"I3,/,I3", {1}, "  1\n\n"},
      {"I3/I3", {1, 2}, "  1\n  2\n"},
      // Reversion to the last top-level group, with its repeat count.
      {R"("X",2(I2),"|",(I3,I3))", {1, 2, 3, 4, 5, 6, 7},
       "X 1 2|  3  4\n  5  6\n  7\n"},
      {"I2,2(I3)", {1, 2, 3, 4, 5}, " 1  2  3\n  4  5\n"},
      // Outer parentheses only delimit the layout.
      {"(I2,2(I3))", {1, 2, 3, 4, 5}, " 1  2  3\n  4  5\n"},
      {"(I2,I3)", {1, 2, 3}, " 1  2\n 3\n"},
      // Nested groups.
      {"2(I1,2(I2))", {1, 2, 3, 4, 5, 6}, "1 2 34 5 6\n"},
      // Skipped columns are blanks only before something written.
      {"2X,I2,5X", {7}, "   7\n"},
      {"I1,3X,I1", {1, 2}, "1   2\n"},
      // Integers: right-justified, "*" when too wide.
      {"I5,I5,I2", {123456, -1234, -5}, "*****-1234-5\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> items = c.items;
    EXPECT_EQ(format_text(Layout(c.layout), items), c.expected) << c.layout;
  }
}

TEST(LayoutWrite, LiteralsInEitherQuote) {
  EXPECT_EQ(format_text(Layout(R"('it''s',"say ""hi""",' ')")),
            "it'ssay \"hi\" \n");
  EXPECT_EQ(format_text(Layout(R"("1",A3)"), std::string_view("VAC")),
            "1VAC\n");
}

TEST(LayoutWrite, ScaleFactorHoldsAcrossSlashAndReversionUntilReplaced) {
  static const Layout slash("F6.2,1P,E10.3/F6.2,0P,F6.2");
  EXPECT_EQ(format_text(slash, 1.5, 1.5, 1.5, 1.5),
            "  1.50 1.500E+00\n"
            " 15.00  1.50\n");
  // Every statement starts at 0P again.
  EXPECT_EQ(format_text(slash, 1.5), "  1.50\n");
  static const Layout reversion("1P,E10.3,(F6.2)");
  EXPECT_EQ(format_text(reversion, 1.5, 1.5, 1.5),
            " 1.500E+00 15.00\n"
            " 15.00\n");
}

TEST(LayoutWrite, TextCells) {
  const std::array<char, 8> label{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(format_text(Layout("A6,'|',A10,'|',A1"), label, label, label),
            "ABCDEF|  ABCDEFGH|A\n");
}

TEST(LayoutWrite, FixedAndExponentFieldsOfTheConventions) {
  struct Case {
    const char* layout;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"F5.2", 0.5, " 0.50"},
      {"F5.2", -0.5, "-0.50"},
      {"F10.4", 1.25, "    1.2500"},
      {"F4.1", 999.96, "****"},
      {"1PE12.4", 12345.6, "  1.2346E+04"},
      {"E12.4", 12345.6, "  0.1235E+05"},
      {"1PD15.8", 12345.6, " 1.23456000D+04"},
      {"E12.4", 1e100, "  0.1000+101"},
      {"E12.4E3", 1e100, " 0.1000E+101"},
      {"E10.4E3", 1e100, ".1000E+101"},
      {"E9.3E1", 1e100, "*********"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_text(Layout(c.layout), c.value), std::string(c.expected) + "\n")
        << c.layout << " " << c.value;
  EXPECT_EQ(format_text(Layout("F6.3"), 0.5f), " 0.500\n");
}

TEST(LayoutWrite, ItemOfTheWrongTypeIsAProgramError) {
  EXPECT_THROW(format_text(Layout("F5.2"), 1), std::invalid_argument);
  EXPECT_THROW(format_text(Layout("I5"), 1.0), std::invalid_argument);
  EXPECT_THROW(format_text(Layout("A5"), 1.0), std::invalid_argument);
  // Items left but no data descriptor to take them.
  EXPECT_THROW(format_text(Layout(R"("x")"), 1), std::invalid_argument);
  EXPECT_THROW(format_text(Layout(R"(I2,("x"))"), 1, 2), std::invalid_argument);
}

TEST(LayoutParse, MalformedLayoutsAreRefused) {
  for (const char* bad :
       {"F10", "I", "A", "E12.4E", "E12.4E0", "(I5", "I5)", "I5,,I5", "I5 I5",
        ",I5", "I5,", "0I5", "I0", "Z5", R"("abc)", "F10.2 F5.1", "P", "X",
        "0X", "I256", "()I5", "-I5", "2/", "I5, ", "(I5,)"}) {
    EXPECT_THROW(Layout{bad}, std::invalid_argument) << bad;
  }
  // Groups nest sixteen deep.
  const auto nested = [](int depth) {
    return "I1," + std::string(static_cast<std::size_t>(depth), '(') + "I1" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  EXPECT_EQ(format_text(Layout(nested(16)), 1), "1\n");
  EXPECT_THROW(Layout{nested(17)}, std::invalid_argument);
}

TEST(LayoutParse, CommasMayBeLeftOutAfterScaleFactorsAndAroundSlashes) {
  EXPECT_EQ(format_text(Layout("1PE10.3"), 2.0), " 2.000E+00\n");
  EXPECT_EQ(format_text(Layout("1P2E10.3"), 2.0, 3.0),
            " 2.000E+00 3.000E+00\n");
  EXPECT_EQ(format_text(Layout(" ( I2 / I2 , /, / I2 ) "), 1, 2, 3),
            " 1\n 2\n\n 3\n");
  EXPECT_EQ(format_text(Layout("-1P,F6.2"), 15.0), "  1.50\n");
}

TEST(LayoutRead, FieldRulesOfTheConventions) {
  Records r{{"   12", "1 2  ", "125", "12", "1.5E3", "1.5D3", "1.5e+3", "1.5+3",
             "1.5-3"}};
  std::int32_t a = -1, b = -1;
  double x[7];
  const auto failure = read_from(
      r, "I5/I5/F10.2/F10.3/F10.0/F10.0/F10.0/F10.0/F10.0",
      {integer(a), integer(b), real(x[0]), real(x[1]), real(x[2]),
       real(x[3]), real(x[4]), real(x[5]), real(x[6])});
  ASSERT_FALSE(failure);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(x[0], 1.25);
  EXPECT_EQ(x[1], 0.012);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(x[i], 1500.0) << i;
  EXPECT_EQ(x[6], 0.0015);
}

TEST(LayoutRead, BlankAndShortRecordsReadAsBlanks) {
  Records r{{"", std::string(40, '7')}};
  std::vector<double> zeros(8, -1.0);
  std::vector<common::InItem> items;
  for (double& z : zeros) items.push_back(real(z));
  ASSERT_FALSE(read_from(r, "8F10.5", items));
  for (double z : zeros) EXPECT_EQ(z, 0.0);
  // 40 characters read with 80 columns: the rest are blanks.
  std::array<char, 8> head{}, tail{};
  double v = -1;
  std::int32_t n = -1;
  ASSERT_FALSE(read_from(r, "A8,28X,F10.0,I10,A24",
                         {text(head), real(v), integer(n), text(tail)}));
  EXPECT_EQ(cell_text(head), "77777777");
  EXPECT_EQ(v, 7777.0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(cell_text(tail), "        ");
}

TEST(LayoutRead, TextCells) {
  Records r{{"XABCDEFGHIJ"}};
  std::array<char, 8> one{}, wide{};
  std::array<char, 4> four{};
  ASSERT_FALSE(read_from(r, "A1,A10", {text(one), text(wide)}));
  EXPECT_EQ(cell_text(one), "X       ");
  EXPECT_EQ(cell_text(wide), "CDEFGHIJ");  // the rightmost 8 of 10
  r.next = 0;
  ASSERT_FALSE(read_from(r, "1X,A4", {text(four)}));
  EXPECT_EQ(std::string(four.data(), 4), "ABCD");
  // A literal in an input layout stands for its columns.
  r.next = 0;
  ASSERT_FALSE(read_from(r, "'skip',A4", {text(four)}));
  EXPECT_EQ(std::string(four.data(), 4), "DEFG");
}

TEST(LayoutRead, RecordsPerPassSlashesAndReversion) {
  Records r{{"    1    2  xx", "    3    4", "    5", "    6"}};
  std::int32_t v[5] = {};
  ASSERT_FALSE(read_from(r, "2I5", {integer(v[0]), integer(v[1]), integer(v[2]),
                                    integer(v[3]), integer(v[4])}));
  EXPECT_EQ(v[4], 5);
  EXPECT_EQ(r.next, 3u);  // three records, the rest of each ignored
  // A read with no items still takes a record.
  ASSERT_FALSE(read_from(r, "I5", {}));
  EXPECT_EQ(r.next, 4u);
}

TEST(LayoutRead, ScaleFactorDividesOnlyValuesWithoutExponent) {
  Records r{{"  125  1.5E2"}};
  double a = 0, b = 0;
  ASSERT_FALSE(read_from(r, "2P,F5.0,F7.0", {real(a), real(b)}));
  EXPECT_EQ(a, 1.25);
  EXPECT_EQ(b, 150.0);
}

TEST(LayoutRead, EndOfFileAndMalformedFieldsAreFailures) {
  Records r{{"    1"}};
  std::int32_t a = 0, b = 0;
  auto failure = read_from(r, "I5/I5", {integer(a), integer(b)});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, common::ReadFailure::Kind::end_of_file);
  EXPECT_EQ(a, 1);

  Records bad{{"     1.5E   "}};
  double x = 0;
  failure = read_from(bad, "2X,F10.2", {real(x)});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, common::ReadFailure::Kind::conversion);
  EXPECT_NE(failure->detail.find("\"   1.5E   \" (columns 3-12)"),
            std::string::npos)
      << failure->detail;

  for (const char* field : {"2147483648", "-2147483649", "1.0", "+", "1-"}) {
    Records one{{field}};
    EXPECT_TRUE(read_from(one, "I12", {integer(a)})) << field;
  }
}

TEST(FieldParse, RealsRoundCorrectlyFromEveryDigit) {
  // Just above the midpoint between 1 and the next binary32: through
  // binary64 it would fall on the midpoint and round down to 1.
  EXPECT_EQ(common::parse_real32_field("1.000000059604644775390625001", 0),
            1.0000001192092896f);
  // The midpoint between 1 and the next binary64, then a non-zero digit
  // after 800 zeros: still above the midpoint.
  const std::string midpoint =
      "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(common::parse_real_field(midpoint, 0), 1.0);
  EXPECT_EQ(common::parse_real_field(midpoint + std::string(800, '0') + "1", 0),
            1.0000000000000002);
  EXPECT_EQ(common::parse_real_field("1e-400", 0), 0.0);
  EXPECT_EQ(common::parse_real_field("-1e400", 0),
            -std::numeric_limits<double>::infinity());
  EXPECT_EQ(common::parse_real_field("1e99999999999999999999", 0),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(common::parse_real_field("4.9406564584124654e-324", 0),
            4.9406564584124654e-324);
}

// Fields of plain digits (a sign, a point, implied decimals, leading
// blanks and zeros, up to 19 digits) against the correctly rounded value of
// the same decimal number, formed apart from the field: every one must
// agree to the bit, as binary64 and as binary32.
TEST(FieldParse, PlainDigitFieldsRoundCorrectly) {
  std::mt19937_64 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int trial = 0; trial < 200000; ++trial) {
    const int digits = 1 + pick(19);
    std::string number;
    for (int k = 0; k < digits; ++k) {
      // Leading zeros now and then, and runs of zeros and nines.
      const int kind = pick(4);
      number += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + pick(10));
    }
    const bool has_point = pick(3) != 0;
    const int point_at = pick(digits + 1);  // digits before the point
    const int decimals = pick(6);
    const char sign = "  -+"[pick(4)];
    std::string field(static_cast<std::size_t>(pick(4)), ' ');
    if (sign != ' ') field += sign;
    field += has_point ? number.substr(0, static_cast<std::size_t>(point_at)) + "." +
                             number.substr(static_cast<std::size_t>(point_at))
                       : number;
    const int power = has_point ? point_at - digits : -decimals;
    const std::string exact =
        (sign == '-' ? "-" : "") + number + "e" + std::to_string(power);
    double want = 0;
    float want32 = 0;
    std::from_chars(exact.data(), exact.data() + exact.size(), want);
    std::from_chars(exact.data(), exact.data() + exact.size(), want32);
    const std::optional<double> got = common::parse_real_field(field, decimals);
    const std::optional<float> got32 = common::parse_real32_field(field, decimals);
    ASSERT_TRUE(got && got32) << "\"" << field << "\"";
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(want))
        << "\"" << field << "\" decimals " << decimals;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*got32), std::bit_cast<std::uint32_t>(want32))
        << "\"" << field << "\" decimals " << decimals;
  }
  // Digits whose value passes 2^64 are never taken modulo 2^64.
  EXPECT_EQ(common::parse_real_field("18446744073709551616", 0), 18446744073709551616.0);
  EXPECT_EQ(common::parse_real_field("-", 0), 0.0);
  EXPECT_FALSE(std::signbit(*common::parse_real_field("-", 0)));
  EXPECT_TRUE(std::signbit(*common::parse_real_field("-.", 0)));
}

}  // namespace
