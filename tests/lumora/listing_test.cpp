// The listing and the line printout as a reader sees them: the echoes, the
// plot rows with the residual's column, the line count, and the two forms
// of a printed line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::size_t find_line(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  ADD_FAILURE() << "no line starting " << start;
  return lines.size();
}

// One narrow line far from the first grid points: there the line opacity
// is nothing and the residual exactly 1.
const std::string recipe =
    "card 0.0 0.0 1.2\n"
    "run 500.0 500.2 20000\n"
    "linout -3\n"
    "edges 300 400 500.1 600\n"
    "depths log 1e-5 100 20\n"
    "absorption 0.5 500 3 1 0.6\n"
    "deck flux\n"
    "line 500.15 2 gauss 0.002 wl=-500.1501\n"
    "line 500.18 1 gauss 0.002\n"
    "line 500.19 1 gauss 0.002 wl=0\n";

TEST(Listing, EchoesPlotRowsAndLineCount) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> out = lines_of(run.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0],
            "   0.00000   0.00000   1.20000   0.00000   0.00000   0.00000   0.00000   0.00000");
  find_line(out, "0FSCAT ");
  find_line(out, "0BFUDGE");
  const std::size_t echo = find_line(out, " WLBEG=");
  ASSERT_LT(echo + 4, out.size());
  EXPECT_EQ(out[echo],
            " WLBEG=  500.0000   RESOLU=   20000.0   WLEND=  500.2000   LENGTH=     8   NRHOX=20");
  EXPECT_EQ(out[echo + 1].substr(0, 10), "         8");
  EXPECT_EQ(out[echo + 2], " SURFACE FLUX");
  EXPECT_EQ(out[echo + 3], "1");
  // |linout| = 3 plot rows: residual 1 in column 1 + 1 x 100 / 1.2 = 84,
  // listing column 24 + 84.
  for (int row = 0; row < 3; ++row) {
    const std::string& r = out[echo + 4 + row];
    ASSERT_EQ(r.size(), 125u) << r;
    EXPECT_EQ(std::stoi(r.substr(1, 5)), row + 1);
    EXPECT_EQ(r.substr(17, 7), "   1000");
    EXPECT_EQ(r.find('X'), 107u) << r;
    EXPECT_EQ(r.find_last_not_of(' '), 107u) << r;
  }
  EXPECT_EQ(out[echo + 7], "         3         0         3");
}

TEST(LinePrintout, ShortAndLongFormsAndUnprintedLines) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> p = lines_of(read_file("fort.16"));
  // Two printed lines of two records each; the line with wl = 0 is left out.
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].substr(0, 10), " -500.1501");
  EXPECT_EQ(p[1].substr(0, 10), " -500.1501");
  EXPECT_EQ(p[0].substr(60, 20), "LOWER     UPPER     ");
  EXPECT_EQ(p[1].substr(32, 4), "SFIX");
  EXPECT_EQ(p[1].substr(60, 10), "SYNTHFIX  ");
  ASSERT_EQ(p[1].size(), 122u);
  EXPECT_EQ(p[1].substr(112), " -500.1501");
  EXPECT_EQ(p[2].substr(0, 10), "  500.1800");
  EXPECT_EQ(p[3].size(), 112u);
}

// A 10-character text field is its first cell and the first two characters
// of its second: the second cell's last six bytes never reach the printout.
TEST(LinePrintout, TextFieldsEndAtTheirTenthCharacter) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  std::vector<std::string> entries = read_records("fort.9");
  ASSERT_GE(entries.size(), 3u);
  for (std::size_t k = entries.size() - 3; k < entries.size(); ++k) {
    ASSERT_EQ(entries[k].size(), 620u);
    for (std::size_t cell : {32u, 48u, 64u, 80u})  // second cells of the four
      entries[k].replace(cell + 2, 6, std::string("Z\0\1ZZZ", 6));
  }
  write_records("fort.9", entries);
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> p = lines_of(read_file("fort.16"));
  ASSERT_EQ(p.size(), 4u);
  for (std::size_t k : {0u, 2u}) {
    EXPECT_EQ(p[k].substr(60), "LOWER     UPPER     ") << k;
    EXPECT_EQ(p[k + 1].substr(60, 20), "SYNTHFIX            ") << k;
  }
}

}  // namespace
}  // namespace lumora_test
