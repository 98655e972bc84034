// pelmar run as a program in a fresh directory: tape 93 and the line files
// are built and decoded by the test's own code (support/line_tapes.h).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/line_tapes.h"
#include "support/reader_failures.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace test_support;

namespace {

using Line = MolecularListLine;

ProgramRun run_pelmar(const std::vector<Line>& lines) {
  write_file("fort.11", list_of(lines));
  return run_program("pelmar", "");
}

Line at(double wl) { return line_at<Line>(wl); }

}  // namespace

// The reference code is set for every line: "K" and characters 7-8 of the
// second label for a line of ion index 270 (CN), "K" alone for the others,
// so a CH line after a CN line does not carry the CN line's code.
TEST(Pelmar, TheReferenceCodeBelongsToItsLine) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  Line cn = at(500.2);
  cn.icode = 607;
  cn.labelp = "A2PI  KP";
  Line ch = at(500.4);
  ch.icode = 106;
  ch.labelp = "A2DELTAB";
  const ProgramRun run = run_pelmar({cn, ch, cn});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<DecodedLine> lines = tape14();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].ref, "KKP ");
  EXPECT_EQ(lines[0].labelp.substr(0, 8), "A2PI    ");
  EXPECT_EQ(lines[0].labelp_cell2, "12      ");
  EXPECT_EQ(lines[1].ref, "K   ");
  EXPECT_EQ(lines[1].labelp, "A2DELTAB12");
  EXPECT_EQ(lines[1].nelion, 246);
  EXPECT_EQ(lines[2].ref, "KKP ");
}

// The isotope table by isotope number and molecule; numbers below 1 or
// above 61 are read as 1 and labelled with the number as listed.
TEST(Pelmar, IsotopeTable) {
  struct Case {
    int iso;
    int icode;
    int nelion, iso1, iso2;
    float x1, x2;
    const char* label;
  } cases[] = {
      {1, 101, 240, 1, 1, 0.0f, 0.0f, " 1      "},
      {12, 606, 264, 12, 12, -0.005f, -0.005f, "12      "},
      {12, 608, 276, 12, 16, -0.005f, -0.001f, "12      "},
      {12, 106, 246, 1, 12, 0.0f, -0.005f, "12      "},
      {12, 607, 270, 12, 14, -0.005f, -0.002f, "12      "},
      {13, 606, 264, 12, 13, -0.005f, -1.955f, "13      "},
      {13, 607, 270, 13, 14, -1.955f, -0.002f, "13      "},
      {15, 607, 270, 12, 15, -0.005f, -2.444f, "15      "},
      {15, 107, 252, 1, 15, 0.0f, -2.444f, "15      "},
      {18, 814, 330, 28, 18, -0.035f, -2.69f, "18      "},
      {29, 114, 312, 1, 29, 0.0f, -1.331f, "29      "},
      {30, 814, 330, 30, 16, -1.51f, -0.001f, "30      "},
      {33, 606, 264, 13, 13, -1.955f, -1.955f, "33      "},
      {58, 126, 444, 58, 1, -2.553f, 0.0f, "58      "},
      {0, 607, 240, 1, 1, 0.0f, 0.0f, " 0      "},
      {75, 607, 240, 1, 1, 0.0f, 0.0f, "75      "},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    Line l = at(500.5);
    l.iso = c.iso;
    l.icode = c.icode;
    l.gflog = -1.0;
    ASSERT_EQ(run_pelmar({l}).status, 0) << c.iso;
    const DecodedLine d = tape14().at(0);
    EXPECT_EQ(d.nelion, c.nelion) << c.iso << " " << c.icode;
    EXPECT_EQ(d.iso1, c.iso1) << c.iso << " " << c.icode;
    EXPECT_EQ(d.iso2, c.iso2) << c.iso << " " << c.icode;
    EXPECT_EQ(d.x1, c.x1) << c.iso << " " << c.icode;
    EXPECT_EQ(d.x2, c.x2) << c.iso << " " << c.icode;
    EXPECT_EQ(d.labelp_cell2, c.label) << c.iso;
    EXPECT_NEAR(d.gf / std::pow(10.0, -1.0 + c.x1 + c.x2), 1.0, 1e-6);
    EXPECT_EQ(tape12().at(0).nelion, c.nelion);
  }
}

// Damping constants and the writer's form of tape 12: 10^(0.01 loggr), the
// fixed Stark and van der Waals constants (smaller for an "X" label), each
// divided by 12.5664 nu, and 0.01502 gf / nu.
TEST(Pelmar, DampingAndTheCompactRecord) {
  for (const char* labelp : {"A2PI", "X2SIG"}) {
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    Line l = at(500.5);
    l.labelp = labelp;
    l.loggr = 800.0;
    l.gflog = -2.0;
    l.iso = 1;
    ASSERT_EQ(run_pelmar({l}).status, 0);
    const bool x = labelp[0] == 'X';
    const DecodedLine d = tape14().at(0);
    const Decoded12 r = tape12().at(0);
    const double nu = 2.99792458e17 / 500.5;
    EXPECT_NEAR(d.gammar / 1e8, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(d.gammas, x ? 3e-8f : 3e-5f);
    EXPECT_FLOAT_EQ(d.gammaw, x ? 1e-8f : 1e-7f);
    EXPECT_NEAR(d.gs, std::log10(x ? 3e-8 : 3e-5), 1e-6);
    EXPECT_NEAR(d.gr, 8.0, 1e-6);
    EXPECT_NEAR(r.gammar / (1e8 / (nu * 12.5664)), 1.0, 1e-6);
    EXPECT_NEAR(r.gammaw / ((x ? 1e-8 : 1e-7) / (nu * 12.5664)), 1.0, 1e-6);
    EXPECT_NEAR(r.cgf / (0.01502 * 1e-2 / nu), 1.0, 1e-6);
    EXPECT_NEAR(d.gf / 1e-2, 1.0, 1e-6);
    EXPECT_EQ(r.alpha, 0.0f);
    EXPECT_FLOAT_EQ(r.elo, 1000.0f);
  }
}

// Record sizes follow the count: 40 bytes a line on tape 12, 232 on tape
// 14 (none with linout < 0); an orvik run and a pelmar run add up.
TEST(Pelmar, FileSizesAndCountsAfterBothReaders) {
  for (int linout : {0, -1}) {
    ScratchDir dir;
    Tape93 t = run_over(500.0, 501.0, 500000.0, 0);
    t.linout = linout;
    set_up_run(t);
    AtomicListLine atom;
    atom.wl = 500.3;
    write_file("fort.11", atom.text() + "\n");
    ASSERT_EQ(run_program("orvik", "").status, 0);
    const ProgramRun run = run_pelmar({at(500.1), at(500.2), at(500.6)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size("fort.12"), 40u * 4);
    EXPECT_EQ(std::filesystem::file_size("fort.14"), linout >= 0 ? 232u * 4 : 0u);
    EXPECT_EQ(std::filesystem::file_size("fort.19"), 0u);
    EXPECT_EQ(tape93_from(read_file("fort.93")).nlines, 4);
    EXPECT_EQ(tape12().size(), 4u);
  }
}

// The listing: the first line at or above wlbeg - 0.1 nm with its echo,
// then where the reading ended, the counts and the echo of the last line
// read, whose code is its own once it passed the first tests (607 here).
TEST(Pelmar, Listing) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  Line below = at(499.5);
  Line first = at(500.25);
  first.icode = 106;
  first.gflog = -1.25;
  first.label = "X2PI";
  first.labelp = "A2DEL";
  const ProgramRun run = run_pelmar({below, first, at(502.5)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "         2 IS FIRST LINE READ\n"
            "         2   500.2500 -1.250  1.0    1000.000  2.0   20990.005   "
            "106.00X2PI      A2DEL   12\n"
            "         3 IS LAST LINE READ\n"
            "         1 LINES ADDED TO TAPE 12\n"
            "         1 LINES TOTAL ON TAPE 12\n"
            "         3   502.5000  0.000  1.0    1000.000  2.0   20900.498   "
            "607.00X2SIG     A2PI    12\n");
}

// An isotope number without a row stops the run after the line's echo; the
// run takes back what it appended.  A missing list is a failure too.
TEST(Pelmar, AnEarlyStopTakesItsAppendsBack) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  ASSERT_EQ(run_pelmar({at(500.1)}).status, 0);
  const std::string before = line_files_snapshot();
  std::vector<Line> lines;
  for (int k = 0; k < 5000; ++k) lines.push_back(at(500.2 + 0.00002 * k));
  Line no_row = at(500.5);
  no_row.iso = 40;
  lines.push_back(no_row);
  lines.push_back(at(500.6));
  ProgramRun run = run_pelmar(lines);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("pelmar"), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "40\n");
  EXPECT_EQ(line_files_snapshot(), before);

  std::filesystem::remove("fort.11");
  run = run_program("pelmar", "");
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("fort.11"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("fort.11"));
  EXPECT_EQ(line_files_snapshot(), before);
}

// A run that fails before it commits its count to tape 93 (while it
// replaces tape 93, or while it writes its listing), or that binds an
// output to an input, changes nothing; the step then goes through.
TEST(Pelmar, AFailedRunChangesNothingAndTheStepCanBeRepeated) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  ASSERT_EQ(run_pelmar({at(500.1)}).status, 0);
  write_file("molecular.lst", list_of(std::vector<Line>{at(500.3), at(500.4)}));
  std::filesystem::remove("fort.11");
  expect_failed_runs_to_change_nothing("pelmar", "molecular.lst");
  EXPECT_EQ(tape12().size(), 3u);
}

// A vacuum run skips and counts lines whose energies are equal; with
// ifpred 0 lines with a negative energy are dropped.
TEST(Pelmar, LinesSkippedBeforeTheWindow) {
  ScratchDir dir;
  Tape93 t = run_over(500.0, 501.0, 500000.0, 1);
  t.ifpred = 0;
  set_up_run(t);
  Line equal = at(500.3);
  equal.ep = equal.e;
  Line predicted = at(500.4);
  predicted.e = -1000.0;
  const ProgramRun run = run_pelmar({equal, predicted, at(500.5)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<DecodedLine> lines = tape14();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].wlvac, 1e7 / (20980.020 - 1000.0));
  EXPECT_NE(run.out.find("         1 LINES SKIPPED WITHOUT A WAVELENGTH\n"),
            std::string::npos)
      << run.out;
}
