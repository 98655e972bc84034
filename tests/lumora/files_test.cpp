// What the spectrum program leaves on disk: file sizes that follow from
// the counts, a header that describes the run, line records that pass
// through unchanged except their two line-centre values, no stale output
// of an earlier run, and the synthesis file gone after a good run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

const std::string base =
    "card 0.0 0.0 1.2\n"
    "run 500.0 500.2 20000\n"
    "edges 300 400 500.1 600\n"
    "depths log 1e-5 100 20\n"
    "absorption 0.5 500 3 1 0.6\n"
    "scattering 0.1 500 -4\n";
// Grid points of 500.0 .. 500.2 nm at R = 20000: 500 (1 + 1/20000)^k for
// k = 0 .. 7.
constexpr std::int32_t points = 8;

struct SizeCase {
  const char* name;
  const char* extra;  // lines, surface mode, ifvac
  std::int32_t nmu;
  std::int32_t ifsurf;
  std::int32_t nlines;
  char mark;  // last title cell
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SpectrumFileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(SpectrumFileSize, FollowsFromTheCounts) {
  const SizeCase& c = GetParam();
  test_support::ScratchDir dir;
  make_fixtures(base + c.extra);
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> rec = read_records("fort.7");
  ASSERT_FALSE(rec.empty());
  const std::string& h = rec[0];
  ASSERT_EQ(h.size(), header_bytes);
  const std::int32_t numnu = get<std::int32_t>(h, 624);
  EXPECT_EQ(numnu, points);
  EXPECT_EQ(get<std::int32_t>(h, 628), c.ifsurf);
  EXPECT_EQ(get<std::int32_t>(h, 632), c.nmu);
  EXPECT_DOUBLE_EQ(get<double>(h, 616), 20000.0);
  EXPECT_DOUBLE_EQ(get<double>(h, 0), 5777.0);
  EXPECT_NEAR(get<double>(h, 8), 4.44, 1e-12);
  EXPECT_EQ(h.substr(16 + 73 * 8, 8), std::string(1, c.mark) + "       ");
  for (std::int32_t m = c.nmu; m < 20; ++m) EXPECT_EQ(get<double>(h, 636 + 8 * m), 0.0);
  EXPECT_EQ(get<std::int32_t>(h, 796), 4);
  const double edges[] = {300, 400, 500.1, 600};
  for (int i = 0; i < 377; ++i)
    EXPECT_EQ(get<double>(h, 800 + 8 * i), i < 4 ? edges[i] : 0.0);

  const std::uintmax_t expected = (8 + header_bytes) +
                                  numnu * (16u * c.nmu + 8) + (4 + 8) +
                                  c.nlines * (line_record_bytes + 8);
  EXPECT_EQ(fs::file_size("fort.7"), expected);
  EXPECT_EQ(get<std::int32_t>(rec[1 + numnu], 0), c.nlines);
  EXPECT_FALSE(fs::exists("fort.9"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpectrumFileSize,
    testing::Values(
        SizeCase{"flux_no_lines", "deck flux\n", 1, 1, 0, 'A'},
        SizeCase{"four_directions_three_lines",
                 "deck intensity 1 0.7 0.4 0.1\nifvac 1\n"
                 "line 500.05 2 gauss 0.01\nline 500.1 1 gauss 0.01\n"
                 "line 500.15 1 gauss 0.01\n",
                 4, 2, 3, 'V'},
        SizeCase{"twelve_directions_one_line",
                 "deck intensity 1 .95 .9 .8 .7 .6 .5 .4 .3 .2 .15 .1\n"
                 "line 500.1 3 voigt 0.01 0.1\n",
                 12, 2, 1, 'A'}),
    [](const testing::TestParamInfo<SizeCase>& info) {
      return std::string(info.param.name);
    });

TEST(LineRecords, PassThroughExceptTheLineCentreValues) {
  test_support::ScratchDir dir;
  make_fixtures(base +
                "deck flux\n"
                "line 500.05 2 gauss 0.01 wl=-500.0501\n"
                "line 500.1 0.5 voigt 0.01 0.2 wl=0\n"
                "line 500.15 1 gauss 0.01\n");
  const std::vector<std::string> synthesis = read_records("fort.9");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> spectrum = read_records("fort.7");
  ASSERT_EQ(spectrum.size(), 1u + points + 1u + 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string& in = synthesis[synthesis.size() - 3 + k];
    const std::string& out = spectrum[spectrum.size() - 3 + k];
    ASSERT_EQ(in.size(), 620u);
    ASSERT_EQ(out.size(), line_record_bytes);
    EXPECT_EQ(out.substr(0, center_offset), in.substr(0, center_offset));
    EXPECT_EQ(out.substr(112), in.substr(112, 112));
    // A line absorbs: less light at its centre than without it.
    const double center = get<double>(out, center_offset);
    const double concen = get<double>(out, concen_offset);
    EXPECT_GT(concen, 0.0);
    EXPECT_LT(center, concen);
  }
}

TEST(OutputUnits, EarlierFilesDoNotSurvive) {
  test_support::ScratchDir dir;
  make_fixtures(base + "deck flux\nline 500.1 1 gauss 0.01 wl=0\n");
  write_file("fort.16", "a printout of an earlier run\n");
  write_file("fort.7", std::string(5000, 'x'));
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  // The only line has wl = 0 and is not printed: the printout is empty.
  ASSERT_TRUE(fs::exists("fort.16"));
  EXPECT_EQ(fs::file_size("fort.16"), 0u);
  EXPECT_EQ(read_records("fort.7").size(), 1u + points + 1u + 1u);
}

// A run that fails after its files are connected leaves the spectrum file
// and the line printout of the run before it byte for byte, and nothing
// beside them: the working directory is as it was, the synthesis file
// included.  The failures: a malformed number on the control card (a
// failure of the file layer), a deck without its BEGIN card (end of file),
// a card the deck reader stops at (the program's own stop), and synthesis
// files cut short in the grid and in the lines.
struct FailureCase {
  const char* name;
  std::function<void(std::string& deck)> damage;
  int status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Framed records of the synthesis file: a line entry, a grid point's line
// opacities, the line count.
constexpr std::size_t framed_entry = 8 + 620, framed_opacities = 8 + 396,
                      framed_count = 8 + 4;

void cut_file(const char* file, std::size_t bytes_off_the_end) {
  const std::string bytes = read_file(file);
  ASSERT_GT(bytes.size(), bytes_off_the_end);
  write_file(file, bytes.substr(0, bytes.size() - bytes_off_the_end));
}

const FailureCase failures[] = {
    {"malformed_number_on_the_control_card",
     [](std::string&) {
       std::string card = read_file("fort.25");
       card.replace(0, 10, "   abc.def");
       write_file("fort.25", card);
     },
     3},
    {"deck_without_begin",
     [](std::string& deck) { deck = deck.substr(0, deck.find("BEGIN")); }, 2},
    {"deck_card_not_understood",
     [](std::string& deck) { deck.replace(deck.find("TEFF"), 4, "TEFX"); }, 1},
    {"synthesis_file_cut_in_the_grid",
     [](std::string&) {
       cut_file("fort.9", 3 * framed_entry + framed_count + 2 * framed_opacities + 100);
     },
     7},
    {"synthesis_file_cut_in_the_last_line",
     [](std::string&) { cut_file("fort.9", 20); }, 7},
};

class FailedRun : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRun, LeavesTheEarlierOutputsAndNothingElse) {
  const FailureCase& c = GetParam();
  test_support::ScratchDir dir;
  make_fixtures(base + "deck flux\nline 500.05 2 gauss 0.01\n"
                "line 500.1 1 gauss 0.01\nline 500.15 1 gauss 0.01\n");
  const std::string synthesis = read_file("fort.9");
  ASSERT_EQ(run_lumora(deck()).status, 0);
  ASSERT_GT(fs::file_size("fort.7"), 0u);
  ASSERT_GT(fs::file_size("fort.16"), 0u);
  write_file("fort.9", synthesis);
  std::string model = deck();
  c.damage(model);
  if (HasFatalFailure()) return;
  const auto before = test_support::directory_snapshot();

  const ProgramRun run = run_lumora(model);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(test_support::directory_snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRun, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

// The interval search starts afresh for a line below the one before it, so
// a line's values do not depend on the order of the lines.
TEST(LineCentres, DoNotDependOnTheOrderOfTheLines) {
  const char* lines[] = {"line 500.15 1 gauss 0.01\n", "line 500.02 2 gauss 0.01\n"};
  std::vector<std::string> records[2];
  for (int order = 0; order < 2; ++order) {
    test_support::ScratchDir dir;
    make_fixtures(base + "deck flux\n" + lines[order] + lines[1 - order]);
    const ProgramRun run = run_lumora(deck());
    ASSERT_EQ(run.status, 0) << run.err;
    records[order] = read_records("fort.7");
  }
  const std::size_t n = records[0].size();
  ASSERT_EQ(n, records[1].size());
  EXPECT_EQ(records[0][n - 2], records[1][n - 1]);
  EXPECT_EQ(records[0][n - 1], records[1][n - 2]);
}

}  // namespace
}  // namespace lumora_test
