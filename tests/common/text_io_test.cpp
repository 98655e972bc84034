// Formatted text statements on units: records written and read through the
// unit-file layer, and read failures reported as failures of the layer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/text_io.h"
#include "common/units.h"
#include "support/scratch_dir.h"

namespace {

using test_support::read_file;
using test_support::ScratchDir;
using test_support::write_file;
using ::testing::ExitedWithCode;

class TextIo : public ::testing::Test {
 protected:
  // TearDown runs before members are destroyed, so units 11 and 12 are closed before dir_ goes.
  void TearDown() override {
    for (int unit : {11, 12}) common::close_unit(unit);
  }
  ScratchDir dir_;
};

TEST_F(TextIo, WrittenRecordsReadBack) {
  static const common::Layout out(R"("0",A3,I5,F10.4,1P,2E12.4)");
  // Where the output layout writes a literal "0", the input layout skips that column with 1X.
  static const common::Layout in("1X,A3,I5,F10.4,2E12.4");
  const std::array<char, 3> airvac{'V', 'A', 'C'};
  common::write_text(12, out, airvac, 42, 1.25, 1e-3, -2.5e100);
  common::write_text(12, out, airvac, -7, 0.5, 0.0, 1.0);
  // Flushed so that the file on disk holds both records before it is compared.
  common::flush_unit(12);
  // 1P leaves one digit before the point; with a three-digit exponent the E is dropped, giving
  // "-2.5000+100".
  EXPECT_EQ(read_file("fort.12"),
            "0VAC   42    1.2500  1.0000E-03 -2.5000+100\n"
            "0VAC   -7    0.5000  0.0000E+00  1.0000E+00\n");

  common::rewind_unit(12);
  std::array<char, 8> cell{};
  std::int32_t n = 0;
  double x = 0;
  std::array<double, 2> y{};
  // A3 fills the 8-character cell from the left and blank-pads the rest; the span takes both E12.4
  // fields.
  common::read_text(12, in, cell, n, x, std::span<double>(y));
  EXPECT_EQ(std::string(cell.data(), 8), "VAC     ");
  EXPECT_EQ(n, 42);
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(y[0], 1e-3);
  EXPECT_EQ(y[1], -2.5e100);
  // Takes the next record; only its first two fields are read.
  common::read_text(12, in, cell, n);
  EXPECT_EQ(n, -7);
}

TEST_F(TextIo, ReadingPastTheEndFailsNamingUnitAndFile) {
  write_file("fort.11", "    1\n");
  static const common::Layout two("I5/I5");
  std::int32_t a = 0, b = 0;
  // The slash asks for a second record that the one-line file lacks.
  EXPECT_EXIT(common::read_text(11, two, a, b),
              ExitedWithCode(common::exit_end_of_file),
              "end of file during read, unit 11, file fort.11");
}

TEST_F(TextIo, MalformedFieldFailsNamingFieldUnitAndFile) {
  write_file("fort.11", "  1.5E    2.0\n");
  static const common::Layout two("2F6.1");
  double a = 0, b = 0;
  EXPECT_EXIT(common::read_text(11, two, a, b),
              ExitedWithCode(common::exit_conversion),
              "input conversion error in field \"  1.5E\".*unit 11, file "
              "fort.11");
}

}  // namespace
