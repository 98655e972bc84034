// quillet end to end on hand-made spectrum files: the three tables and the
// listing as exact text, residuals without a finite value, refused headers,
// and spectrum files that end too early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "quillet/spectrum_writer.h"

namespace {

using quillet_test::Line;
using quillet_test::Spectrum;
using test_support::read_file;
using test_support::run_program;
using test_support::ScratchDir;
using test_support::write_file;

const std::string blanks101(101, ' ');

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Plot rows of a listing, one per grid point exported: " ", I5, F11.4, I7
// and 101 blank columns.
std::size_t listing_rows(const std::string& listing) {
  const auto all = records(listing);
  return static_cast<std::size_t>(std::count_if(
      all.begin(), all.end(), [](const std::string& r) { return r.size() == 125; }));
}

// The tables an earlier run left, each different.
void write_earlier_tables() {
  for (const char* table : {"fort.2", "fort.3", "fort.4"})
    write_file(table, std::string(table) + " of an earlier run\n");
}

// Surface flux, three grid points at resolving power 1000 from 400 nm, two
// lines (the second with a negative wavelength).
Spectrum flux_spectrum() {
  Spectrum s;
  s.teff = 5770.0;
  s.glog = 4.44;
  s.title = "SUN MODEL";
  s.wbegin = 400.0;
  s.deltaw = 1000.0;
  s.numnu = 3;
  s.nedge = 3;
  s.wledge = {91.1763, 364.705, 5000.0};
  s.points = {{3.0e-5, 4.0e-5}, {-2.5e10, 5.0e10}, {1.23456789e-300, 1.0e-300}};
  Line sodium;
  sodium.wl = 588.9951;
  sodium.gflog = 0.117f;
  sodium.xj = 0.5f;
  sodium.xjp = 1.5f;
  sodium.ep = 16973.366;
  sodium.code = 11.0f;
  sodium.ref = "NBS ";
  sodium.center = 0.2;
  sodium.concen = 0.8;
  Line negative = sodium;
  negative.wl = -589.5924;
  negative.gflog = -0.184f;
  negative.xjp = 0.5f;
  negative.ep = 16956.17;
  negative.ref = "ABCD";
  negative.center = 0.3;
  negative.concen = 0.6;
  s.lines = {sodium, negative};
  return s;
}

std::string zero_edges_rows(int rows) {
  std::string text;
  for (int i = 0; i < rows; ++i)
    text += "         0.00000         0.00000         0.00000         0.00000"
            "         0.00000\n";
  return text;
}

TEST(Quillet, HeaderByteCountsOfTheHandMadeFile) {
  EXPECT_EQ(flux_spectrum().header_payload().size(), 3816u);
  EXPECT_EQ(Line{}.bytes().size(), 224u);
}

TEST(Quillet, ExportsASurfaceFluxSpectrumWithTwoLines) {
  ScratchDir dir;
  write_file("spectrum.bin", flux_spectrum().bytes());
  const auto run = run_program("quillet", "", {"FORT1=spectrum.bin"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists("fort.1"));

  const std::string title = "SUN MODEL" + std::string(64, ' ') + "A";
  EXPECT_EQ(run.out,
            " TEFF  5770.   GRAV  4.440\n"
            " TITLE " + title + "\n"
            "   1 0.000\n"
            "   400.00000   400.80040      1000.0   299.79250\n"
            "     1   400.0000    750" + blanks101 + "\n"
            "     2   400.4000   -499" + blanks101 + "\n"
            "     3   400.8004   1235" + blanks101 + "\n");

  EXPECT_EQ(read_file("fort.2"),
            "  4000.0000    0.30000000E-0004    0.40000000E-0004     0.750000\n"
            "  4004.0000   -0.25000000E+0011    0.50000000E+0011    -0.500000\n"
            "  4008.0040    0.12345679E-0299    0.10000000E-0299     1.234568\n");

  EXPECT_EQ(read_file("fort.3"),
            "  588.9951  0.117  0.5       0.000  1.5   16973.366    11.00  NBS"
            "    0.2500\n"
            " -589.5924 -0.184  0.5       0.000  0.5   16956.170    11.00  ABCD"
            "   0.5000\n");

  EXPECT_EQ(read_file("fort.4"),
            "    5770.0     4.440\n"
            "TITLE " + title + "\n"
            "   400.000    1000.0         3    1    1\n"
            "  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000"
            "  0.0000  0.0000\n"
            "  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000"
            "  0.0000  0.0000\n"
            "         3\n"
            "        91.17630       364.70500      5000.00000         0.00000"
            "         0.00000\n" +
            zero_edges_rows(39) +
            " NLINES=          2\n");
}

TEST(Quillet, IntensitiesInThreeDirectionsUseTheFirstDirection) {
  ScratchDir dir;
  Spectrum s = flux_spectrum();
  s.ifsurf = 2;
  s.nmu = 3;
  s.angle = {1.0, 0.5, 0.1};
  s.numnu = 1;
  // Values with lines for directions 1..3, then the continuum values.
  s.points = {{2.0, 9.0, 9.0, 4.0, 8.0, 8.0}};
  s.lines.clear();
  write_file("fort.1", s.bytes());
  const auto run = run_program("quillet", "");
  ASSERT_EQ(run.status, 0) << run.err;

  const auto listing = records(run.out);
  ASSERT_EQ(listing.size(), 5u);
  EXPECT_EQ(listing[2], "   3 1.000 0.500 0.100");
  EXPECT_EQ(listing[4], "     1   400.0000    500" + blanks101);
  EXPECT_EQ(read_file("fort.2"),
            "  4000.0000    0.20000000E+0001    0.40000000E+0001     0.500000\n");
  const auto header = records(read_file("fort.4"));
  EXPECT_EQ(header[2], "   400.000    1000.0         1    2    3");
  EXPECT_EQ(header[3],
            "  1.0000  0.5000  0.1000  0.0000  0.0000  0.0000  0.0000  0.0000"
            "  0.0000  0.0000");
}

TEST(Quillet, SurfaceModeThreeReadsOneDirectionPerRecord) {
  ScratchDir dir;
  Spectrum s = flux_spectrum();
  s.ifsurf = 3;
  s.nmu = 5;
  s.angle = {0.9, 0.7, 0.5, 0.3, 0.1};
  s.numnu = 2;
  s.points = {{1.0, 2.0}, {3.0, 4.0}};  // two values each, as one direction
  s.lines.clear();
  write_file("fort.1", s.bytes());
  const auto run = run_program("quillet", "");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto listing = records(run.out);
  ASSERT_EQ(listing.size(), 6u);
  EXPECT_EQ(listing[2], "   5 0.900 0.700 0.500 0.300 0.100");
  EXPECT_EQ(listing[4], "     1   400.0000    500" + blanks101);
  EXPECT_EQ(listing[5], "     2   400.4000    750" + blanks101);
  EXPECT_EQ(records(read_file("fort.4"))[2],
            "   400.000    1000.0         2    3    5");
}

TEST(Quillet, HeaderTableShowsTheFirst200EdgesOnly) {
  ScratchDir dir;
  Spectrum s = flux_spectrum();
  s.nedge = 250;
  s.wledge.clear();
  for (int i = 1; i <= 250; ++i) s.wledge.push_back(i + 0.5);
  write_file("fort.1", s.bytes());
  const auto run = run_program("quillet", "");
  ASSERT_EQ(run.status, 0) << run.err;

  const auto header = records(read_file("fort.4"));
  ASSERT_EQ(header.size(), 6u + 40u + 1u);
  EXPECT_EQ(header[5], "       250");
  EXPECT_EQ(header[6], "         1.50000         2.50000         3.50000"
                       "         4.50000         5.50000");
  EXPECT_EQ(header[45], "       196.50000       197.50000       198.50000"
                        "       199.50000       200.50000");
  EXPECT_EQ(header[46], " NLINES=          2");
}

// A residual without a finite value fills its fields with "*", as any value
// too wide for its field does.
TEST(Quillet, ResidualsWithoutAFiniteValueFillTheirFields) {
  struct Case {
    double with_lines, continuum;
    const char* table_field;    // residual-flux table, columns 52-64
    const char* listing_field;  // listing, columns 18-24
  };
  const Case cases[] = {
      {1.0, 0.0, "*************", "*******"},    // +infinity
      {-1.0, 0.0, "*************", "*******"},   // -infinity
      {0.0, 0.0, "*************", "*******"},    // 0 / 0
      {1e300, 1e-300, "*************", "*******"},  // quotient overflows
      {1e10, 1.0, "*************", "*******"},   // finite, too wide
      {2000.0, 1.0, "  2000.000000", "2000000"},  // widest that fits I7
  };
  ScratchDir dir;
  Spectrum s = flux_spectrum();
  s.points.clear();
  for (const Case& c : cases) s.points.push_back({c.with_lines, c.continuum});
  s.numnu = static_cast<std::int32_t>(s.points.size());
  s.lines[0].center = 0.5;
  s.lines[0].concen = 0.0;
  s.lines[1].center = 0.0;
  s.lines[1].concen = 0.0;
  write_file("fort.1", s.bytes());
  const auto run = run_program("quillet", "");
  ASSERT_EQ(run.status, 0) << run.err;

  const auto table = records(read_file("fort.2"));
  const auto listing = records(run.out);
  ASSERT_EQ(table.size(), std::size(cases));
  ASSERT_EQ(listing.size(), 4 + std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(table[i].size(), 64u);
    EXPECT_EQ(table[i].substr(51), cases[i].table_field);
    ASSERT_EQ(listing[4 + i].size(), 125u);
    EXPECT_EQ(listing[4 + i].substr(17, 7), cases[i].listing_field);
  }
  EXPECT_EQ(table[0], "  4000.0000    0.10000000E+0001    0.00000000E+0000"
                      "*************");
  const auto lines = records(read_file("fort.3"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(66), " ********");
  EXPECT_EQ(lines[1].substr(66), " ********");
}

TEST(Quillet, RunWithoutLinesEmptiesTheTablesOfAnEarlierRun) {
  for (std::int32_t numnu : {1, 0}) {
    SCOPED_TRACE(numnu);
    ScratchDir dir;
    for (const char* table : {"fort.2", "fort.3", "fort.4"})
      write_file(table, "table of an earlier run\n");
    Spectrum s = flux_spectrum();
    s.numnu = numnu;
    s.points.resize(numnu);
    s.lines.clear();
    write_file("fort.1", s.bytes());
    const auto run = run_program("quillet", "");
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(read_file("fort.3"), "");
    EXPECT_EQ(records(read_file("fort.2")).size(), std::size_t(numnu));
    const auto header = records(read_file("fort.4"));
    ASSERT_EQ(header.size(), 47u);
    EXPECT_EQ(header[0], "    5770.0     4.440");
    EXPECT_EQ(header[46], " NLINES=          0");
  }
}

// A header whose counts would overrun the fixed arrays, or a negative line
// count, is refused: status 1 and one line on standard error naming the
// program, the reason, the unit and the file.  The tables of the run
// before stay as they were.
TEST(Quillet, RefusesCountsOutsideTheirRange) {
  struct Case {
    std::int32_t nmu, numnu, nlines;
    const char* reason;
  };
  const Case cases[] = {
      {0, 3, 2, "header gives 0 directions, outside 1..20"},
      {21, 3, 2, "header gives 21 directions, outside 1..20"},
      {-4, 3, 2, "header gives -4 directions, outside 1..20"},
      {1, -1, 2, "header gives a negative number of grid points, -1"},
      {1, std::numeric_limits<std::int32_t>::min(), 2,
       "header gives a negative number of grid points, -2147483648"},
      {1, 3, -1, "line count record gives a negative number of lines, -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ScratchDir dir;
    Spectrum s = flux_spectrum();
    s.nmu = c.nmu;
    s.numnu = c.numnu;
    s.nlines = c.nlines;
    write_file("fort.1", s.bytes());
    write_earlier_tables();
    const auto before = test_support::directory_snapshot();
    const auto run = run_program("quillet", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("quillet: ") + c.reason +
                           " (spectrum file, unit 1, file fort.1)\n");
    EXPECT_EQ(test_support::directory_snapshot(), before);
    if (c.nlines >= 0) {  // refused at the header: nothing written at all
      EXPECT_EQ(run.out, "");
    } else {  // refused at the line count: the grid is exported
      EXPECT_EQ(listing_rows(run.out), 3u);
    }
  }
}

// A spectrum file that ends before the records its header and line count
// announce is a failure of the unit-file layer: a status other than 0 and 1,
// and a diagnostic naming unit 1 and its file.  The listing shows the grid
// points exported before the failure; the tables of the run before stay
// byte for byte, and nothing is left beside them.
TEST(Quillet, SpectrumFileCutShortFails) {
  const std::string whole = flux_spectrum().bytes();
  const std::size_t header = 8 + 3816, point = 8 + 16, count = 8 + 4;
  struct Case {
    const char* where;
    std::size_t keep;           // bytes of the file kept
    std::size_t flux_rows;      // rows written before the failure
  };
  const Case cases[] = {
      {"empty file", 0, 0},
      {"inside the header", 2000, 0},
      {"inside the second intensity record", header + point + 10, 1},
      {"before the line count", header + 3 * point, 3},
      {"inside the second line record", header + 3 * point + count + 232 + 100,
       3},
      {"before the second line record", header + 3 * point + count + 232, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ScratchDir dir;
    write_file("fort.1", whole.substr(0, c.keep));
    write_earlier_tables();
    const auto before = test_support::directory_snapshot();
    const auto run = run_program("quillet", "");
    EXPECT_GT(run.status, 1);
    EXPECT_NE(run.err.find("unit 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("fort.1"), std::string::npos) << run.err;
    EXPECT_EQ(listing_rows(run.out), c.flux_rows);
    EXPECT_EQ(test_support::directory_snapshot(), before);
  }
}

TEST(Quillet, IntensityRecordShorterThanItsDirectionsFails) {
  ScratchDir dir;
  Spectrum s = flux_spectrum();
  s.ifsurf = 2;
  s.nmu = 2;
  s.numnu = 1;
  s.points = {{1.0, 1.0, 2.0}};  // 2 x nmu would be four values
  write_file("fort.1", s.bytes());
  const auto run = run_program("quillet", "");
  EXPECT_GT(run.status, 1);
  EXPECT_NE(run.err.find("unit 1"), std::string::npos) << run.err;
}

TEST(Quillet, AnOutputBoundToTheSpectrumFileIsRefusedBeforeItIsCut) {
  for (const char* table :
       {"FORT2=fort.1", "FORT3=fort.1", "FORT4=fort.1", "FORT6=fort.1"}) {
    SCOPED_TRACE(table);
    ScratchDir dir;
    const std::string spectrum = flux_spectrum().bytes();
    write_file("fort.1", spectrum);
    const auto run = run_program("quillet", "", {table});
    EXPECT_GT(run.status, 1);
    EXPECT_NE(run.err.find("fort.1"), std::string::npos) << run.err;
    EXPECT_EQ(read_file("fort.1"), spectrum);
  }
}

// A table that cannot be written fails the run as it is written out at the
// end, before any new table takes the place of an earlier one.
TEST(Quillet, ATableThatCannotBeWrittenLeavesTheEarlierTables) {
  for (const char* table : {"FORT2=/dev/full", "FORT3=/dev/full", "FORT4=/dev/full"}) {
    SCOPED_TRACE(table);
    ScratchDir dir;
    write_file("fort.1", flux_spectrum().bytes());
    write_earlier_tables();
    const auto before = test_support::directory_snapshot();
    const auto run = run_program("quillet", "", {table});
    EXPECT_EQ(run.status, 9);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(test_support::directory_snapshot(), before);
  }
}

// Tables nobody wants may all go to /dev/null; the one kept is complete.
TEST(Quillet, TablesNotWantedMayAllGoToTheNullDevice) {
  ScratchDir dir;
  write_file("fort.1", flux_spectrum().bytes());
  const auto run =
      run_program("quillet", "", {"FORT3=/dev/null", "FORT4=/dev/null"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string residuals = read_file("fort.2");
  EXPECT_EQ(std::count(residuals.begin(), residuals.end(), '\n'), 3);
  EXPECT_FALSE(std::filesystem::exists("fort.3"));
  EXPECT_FALSE(std::filesystem::exists("fort.4"));
}

TEST(Quillet, MissingSpectrumFileFailsAndIsNotCreated) {
  ScratchDir dir;
  const auto run = run_program("quillet", "");
  EXPECT_GT(run.status, 1);
  EXPECT_NE(run.err.find("fort.1"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("fort.1"));
}

}  // namespace
