// The labelled array dump on the listing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/units.h"
#include "support/scratch_dir.h"
#include "varnel7v/numerics/w.h"

namespace {

using ::testing::ExitedWithCode;
using test_support::read_file;
using test_support::ScratchDir;

// Runs `dump` in a child whose unit 6 is the file listing.txt; returns it.
template <class Dump>
std::string listing_of(Dump dump) {
  // EXPECT_EXIT runs the block in a child process, so FORT6 is set before `dump` writes, and the
  // empty pattern accepts any stderr; stop(0) makes the exit code match ExitedWithCode(0).
  EXPECT_EXIT(
      {
        ::setenv("FORT6", "listing.txt", 1);
        dump();
        common::stop(0);
      },
      ExitedWithCode(0), "");
  return read_file("listing.txt");
}

TEST(W, ThreeValuesInOneRecord) {
  ScratchDir dir;
  const std::vector<double> b = {1.0, 2.0, 3.0};
  EXPECT_EQ(listing_of([&] { varnel7v::w("FSCAT ", b, 3); }),
            "0FSCAT   1.0000E+00  2.0000E+00  3.0000E+00\n");
}

TEST(W, TenValuesPerRecordThenIndented) {
  ScratchDir dir;
  std::vector<double> b(25);
  for (int i = 0; i < 25; ++i) b[i] = -(i + 1) * 0.5;
  const std::string text = listing_of([&] { varnel7v::w("J       ", b, 25); });
  std::string expected = "0J     ";
  for (int i = 0; i < 25; ++i) {
    // Records hold ten 12-character fields; each record after the first starts with seven blanks,
    // where the first carries '0' and the label cut or padded to six.
    if (i == 10 || i == 20) expected += "\n       ";
    char field[16];
    std::snprintf(field, sizeof field, "%12.4E", b[i]);
    expected += field;
  }
  EXPECT_EQ(text, expected + "\n");
}

TEST(W, TenValuesLeaveAnEmptyRecordAndNoValuesOnlyTheLabel) {
  ScratchDir dir;
  const std::vector<double> b(10, 1.0);
  const std::string ten = listing_of([&] { varnel7v::w("PZERO ", b, 10); });
  EXPECT_EQ(ten.substr(ten.size() - 2), "\n\n");
  // Seven label characters, ten fields of 12, then two newlines: the full record is followed by an
  // empty one.
  EXPECT_EQ(ten.size(), 7u + 120u + 2u);
  EXPECT_EQ(listing_of([&] { varnel7v::w("P", b, 0); }), "0P     \n");
}

}  // namespace
