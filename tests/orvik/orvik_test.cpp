// orvik run as a program in a fresh directory: tape 93 and the line files
// are built and decoded by the test's own code (support/line_tapes.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <filesystem>
#include <string>
#include <vector>

#include "common/layout.h"
#include "orvik/field_check.h"
#include "support/file_limit.h"
#include "support/line_tapes.h"
#include "support/reader_failures.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace test_support;

namespace {

using Line = AtomicListLine;

ProgramRun run_orvik(const std::vector<Line>& lines) {
  write_file("fort.11", list_of(lines));
  return run_program("orvik", "");
}

// A line of class 7 (blank strength digit) at `wl` nm, without level indices.
Line at(double wl) { return line_at<Line>(wl); }

// log10 of the Stark constant for the default effective quantum number,
// n*^2 = 25: 1e-8 x 25^2.5.
const double default_gs = std::log10(1e-8 * std::pow(25.0, 2.5));

}  // namespace

// The vacuum wavelength of Na I D2 from the NIST level energies, 0 and
// 16973.366 cm-1, is 1e7/dE = 589.15833 nm; an air run keeps |wl|.
TEST(Orvik, WavelengthOnTheRunsScale) {
  struct Case {
    int ifvac;
    double wl;
    const char* labelp;
    double expected;
  } cases[] = {
      {1, 588.9951, "3p 2P", 1e7 / 16973.366},
      {0, 588.9951, "3p 2P", 588.9951},
      {0, -588.9951, "3p 2P", 588.9951},
      // A continuum line takes its wavelength from the energies in air too.
      {0, 588.9951, "CONTINUUM", 1e7 / 16973.366},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    set_up_run(run_over(588.5, 590.5, 300000.0, c.ifvac));
    Line d2;
    d2.wl = c.wl;
    d2.code = 11.0;
    d2.e = 0.0;
    d2.ep = 16973.366;
    d2.labelp = c.labelp;
    const ProgramRun run = run_orvik({d2});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<DecodedLine> lines = tape14();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].wlvac, c.expected) << c.ifvac << " " << c.wl;
    EXPECT_EQ(lines[0].wl, c.wl);
  }
  EXPECT_NEAR(1e7 / 16973.366, 589.15833, 5e-6);
}

// A blank radiative log gets the classical damping 2.223e13 / lambda^2;
// the ordinary line types carry it per unit frequency on tape 12 and in
// the line record, an autoionizing ("AUT") line unscaled.
TEST(Orvik, ClassicalRadiativeDampingForABlankLog) {
  const double wl = 500.5;
  const double gamma = 2.223e13 / (wl * wl);
  const double nu = 2.99792458e17 / wl;
  for (const char* flag : {"   ", "AUT"}) {
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    Line l = at(wl);
    l.auto_ = flag;
    l.gammas = -6.0;
    l.gammaw = -7.5;
    ASSERT_EQ(run_orvik({l}).status, 0);
    const std::vector<Decoded12> t12 = tape12();
    const std::vector<DecodedLine> t14 = tape14();
    ASSERT_EQ(t12.size(), 1u);
    ASSERT_EQ(t14.size(), 1u);
    const bool scaled = std::string(flag) != "AUT";
    const double expected = scaled ? gamma / 12.5664 / nu : gamma;
    EXPECT_NEAR(t12[0].gammar / expected, 1.0, 1e-6) << flag;
    EXPECT_EQ(t14[0].gammar, t12[0].gammar);
    EXPECT_NEAR(t14[0].gr, std::log10(gamma), 1e-6);
    EXPECT_NEAR(t14[0].gs, -6.0, 1e-6);
    const double gs_expected = scaled ? 1e-6 / 12.5664 / nu : 1e-6;
    EXPECT_NEAR(t12[0].gammas / gs_expected, 1.0, 1e-5) << flag;
  }
}

// Tape 12 records are 40 bytes on file, tape 19 records 72, line records
// 232; with linout < 0 tapes 14 and 20 stay empty while the counts grow.
TEST(Orvik, FileSizesFollowTheCounts) {
  for (int linout : {0, -1}) {
    ScratchDir dir;
    Tape93 t = run_over(500.0, 501.0, 500000.0, 0);
    t.linout = linout;
    set_up_run(t);
    std::vector<Line> lines;
    for (int k = 0; k < 5; ++k) lines.push_back(at(500.1 + 0.1 * k));
    for (int k = 0; k < 3; ++k) {
      Line l = at(500.15 + 0.1 * k);
      l.code = 6.01;
      l.nblo = -3;
      l.nbup = 5;
      lines.push_back(l);
    }
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return a.wl < b.wl; });
    const ProgramRun run = run_orvik(lines);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size("fort.12"), 40u * 5);
    EXPECT_EQ(std::filesystem::file_size("fort.19"), 72u * 3);
    EXPECT_EQ(std::filesystem::file_size("fort.14"), linout >= 0 ? 232u * 5 : 0u);
    EXPECT_EQ(std::filesystem::file_size("fort.20"), linout >= 0 ? 232u * 3 : 0u);
    EXPECT_EQ(tape20().size(), linout >= 0 ? 3u : 0u);
    const Tape93 after = tape93_from(read_file("fort.93"));
    EXPECT_EQ(after.nlines, 5);
    EXPECT_EQ(after.n19, 3);
    EXPECT_EQ(run.out,
              "         5 LINES ADDED TO TAPE 12\n"
              "         5 LINES TOTAL ON TAPE 12\n"
              "         3 LINES TOTAL ON TAPE 19\n");
    const Decoded19 r = tape19()[0];
    EXPECT_EQ(r.nblo, 3);
    EXPECT_EQ(r.nbup, 5);
    EXPECT_EQ(r.nelionx, 5);  // 6.01 is the fifth species of the table
    EXPECT_EQ(r.nelion, 32);
    EXPECT_EQ(r.lim, 7);
  }
}

// A run that stops early leaves the line files and tape 93 exactly as it
// found them, whether it stops at a malformed number, at its own message,
// or because the counts of tape 93 do not match the files.
TEST(Orvik, AnEarlyStopTakesItsAppendsBack) {
  struct Case {
    const char* what;
    int status;
    std::string out;
  } cases[] = {
      {"malformed", 3, ""},
      {"bad code", 1, " BAD CODE     26.00\n"},
      {"counts disagree", 1, ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    // A first run leaves records to keep.
    Line kept = at(500.2);
    Line with_levels = at(500.25);
    with_levels.code = 6.0;
    with_levels.nblo = 1;
    with_levels.nbup = 2;
    ASSERT_EQ(run_orvik({kept, with_levels}).status, 0);
    if (std::string(c.what) == "counts disagree") {
      std::string t12 = read_file("fort.12");
      write_file("fort.12", t12 + t12.substr(0, 40));
    }
    const std::string before = line_files_snapshot();

    // More records than the layer buffers, so that some reach the files
    // before the stop.
    std::vector<Line> lines;
    for (int k = 0; k < 5000; ++k) lines.push_back(at(500.3 + 0.00002 * k));
    std::string list = list_of(lines);
    std::string bad = at(500.5).text();
    if (std::string(c.what) == "malformed") bad.replace(11, 7, " -1.2x3");
    if (std::string(c.what) == "bad code") {
      Line l = at(500.5);
      l.nblo = 2;
      l.nbup = 7;
      bad = l.text();
    }
    list += bad + "\n" + list_of(std::vector<Line>{at(500.6), at(500.7)});
    write_file("fort.11", list);
    const ProgramRun run = run_program("orvik", "");
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_NE(run.err.find("orvik"), std::string::npos) << run.err;
    EXPECT_EQ(line_files_snapshot(), before) << c.what;
  }
}

// A full disk while the records are written: the run fails and cuts the
// files back, although the buffered records could not be written.
TEST(Orvik, AFullDiskTakesTheAppendsBack) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  ASSERT_EQ(run_orvik({at(500.2)}).status, 0);
  const std::string before = line_files_snapshot();
  std::vector<Line> lines;
  for (int k = 0; k < 200; ++k) lines.push_back(at(500.3 + 0.001 * k));
  write_file("fort.11", list_of(lines));
  // No file may grow beyond 8 KiB: tape 14 (232 bytes a line) overflows.
  const ProgramRun run = run_with_file_limit("orvik", 8192);
  EXPECT_EQ(run.status, 9) << run.err;
  EXPECT_NE(run.err.find("unit 14"), std::string::npos) << run.err;
  EXPECT_EQ(line_files_snapshot(), before);
}

// Every number of every line must be one, also in lines that lie before
// the window and are skipped without being converted: a malformed field
// anywhere ends the run with a conversion failure naming the line and its
// columns, and nothing is appended.  Forms a full read accepts (exponents,
// a sign as the exponent, blanks inside, a lone sign) pass.
TEST(Orvik, AMalformedFieldBeforeTheWindowEndsTheRun) {
  struct Case {
    std::size_t column;  // first column replaced
    const char* text;
    const char* failing;  // columns named in the diagnostic; "" if none
  } cases[] = {
      {12, " -O.867", "12-18"},  // a letter O for a zero
      {1, "   310.0.00", "1-11"},  // two points
      {25, "    1000.0x0", "25-36"},
      {53, "   12-34.567", "53-64"},  // a point in the exponent
      {37, " 1.5E", "37-41"},         // an exponent without digits
      {81, "  -   ", ""},             // a lone sign reads as zero
      {103, " .", "103-104"},         // a point in an integer field
      {116, "  -", "116-118"},        // a sign without digits
      {141, "x", "141-141"},          // the strength digit
      {155, "  12 -", "155-160"},     // a sign after the digits
      {161, "\t0.500", "161-166"},
      {87, "1.5E-3", ""},
      {93, " 1.5-3", ""},
      {110, "- 0.25", ""},
      {119, " 1 2.5", ""},
      {145, "   +7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " \"" + c.text + "\"");
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    // About 190 nm below the window: skipped without conversion.
    std::string skipped = at(310.0).text();
    skipped.replace(c.column - 1, std::strlen(c.text), c.text);
    write_file("fort.11", skipped + "\n" + at(500.5).text() + "\n");
    const auto before = directory_snapshot();
    const ProgramRun run = run_program("orvik", "");
    if (*c.failing == '\0') {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(tape12().size(), 1u);
      continue;
    }
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(std::string("line 1, columns ") + c.failing),
              std::string::npos)
        << run.err;
    EXPECT_EQ(directory_snapshot(), before);
  }

  // A line without a wavelength (equal energies in a vacuum run) is
  // skipped, but its numbers must be numbers too.
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 1));
  Line equal = at(310.0);
  equal.ep = equal.e;
  std::string text = equal.text();
  text.replace(11, 7, " -O.867");
  write_file("fort.11", text + "\n" + at(500.5).text() + "\n");
  EXPECT_EQ(run_program("orvik", "").status, 3);
  EXPECT_TRUE(tape12().empty());
}

// The check of a skipped line's characters against the conversion of its
// fields, over random damage to lines: whatever the check takes as plain
// converts field by field; it takes as plain exactly the lines whose
// fields, read one by one, hold only blanks, digits, points and signs (a
// sign first, one point at most and none in an integer field, a digit
// after an integer's sign), so that lines with signed integers keep the
// fast path; and the vector classifier of the characters and the one that
// takes eight at a time agree with the one that takes them one at a time
// (bytes beyond ASCII, a zero byte, a carriage return and the neighbours of
// the digits included).
TEST(Orvik, TheCharacterCheckAgreesWithTheConversion) {
  const std::array<std::pair<int, int>, 21> fields{{
      {1, 11}, {12, 7}, {19, 6}, {25, 12}, {37, 5}, {53, 12}, {65, 5},
      {81, 6}, {87, 6}, {93, 6}, {103, 2}, {105, 2}, {107, 3}, {110, 6},
      {116, 3}, {119, 6}, {141, 1}, {145, 5}, {150, 5}, {155, 6}, {161, 6},
  }};
  const std::array<int, 21> decimals{4, 3, 2, 3, 1, 3, 1, 2, 2, 2, -1,
                                     -1, -1, 3, -1, 3, -1, -1, -1, -1, 3};
  auto plain_field_by_field = [&](std::string line) {
    line.resize(std::max<std::size_t>(line.size(), 166), ' ');
    for (std::size_t f = 0; f < fields.size(); ++f) {
      bool filled = false, sign = false, digit = false;
      int points = 0;
      for (int j = 0; j < fields[f].second; ++j) {
        const char ch = line[static_cast<std::size_t>(fields[f].first - 1 + j)];
        if (ch == ' ') continue;
        if (ch == '-' || ch == '+') {
          if (filled) return false;
          sign = true;
        } else if (ch == '.') {
          ++points;
        } else if (ch >= '0' && ch <= '9') {
          digit = true;
        } else {
          return false;
        }
        filled = true;
      }
      const bool integer = decimals[f] < 0;
      if (points > (integer ? 0 : 1) || (integer && sign && !digit)) return false;
    }
    return true;
  };
  using namespace std::string_literals;
  const std::string alphabet = "0123456789     ..--+EeDdQx\t\r/:\x80\xff\0"s;
  std::mt19937 random(6);
  Line base = at(500.5);
  base.gflog = -1.234;
  base.gammas = -5.5;
  base.nblo = 3;
  base.isoshift = -120;
  base.linesize = 4;
  const std::string plain = base.text();
  ASSERT_TRUE(orvik::plain_numeric_fields(plain));
  int plain_lines = 0;
  for (int trial = 0; trial < 100000; ++trial) {
    std::string line = plain;
    for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
      const auto& [first, width] = fields[random() % fields.size()];
      const std::size_t col = static_cast<std::size_t>(first - 1) + random() % static_cast<unsigned>(width);
      line[col] = alphabet[random() % alphabet.size()];
    }
    if (random() % 8 == 0) line.resize(random() % line.size());
    const bool fast = orvik::plain_numeric_fields(line);
    ASSERT_EQ(orvik::plain_numeric_fields(line, orvik::Classifier::one_by_one), fast)
        << line;
    ASSERT_EQ(orvik::plain_numeric_fields(line, orvik::Classifier::eight_at_a_time), fast)
        << line;
    ASSERT_EQ(plain_field_by_field(line), fast) << line;
    if (!fast) continue;
    ++plain_lines;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const auto [first, width] = fields[f];
      const std::string field =
          static_cast<std::size_t>(first - 1) < line.size()
              ? line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width))
              : std::string();
      const bool reads = decimals[f] < 0
                             ? common::parse_integer_field(field).has_value()
                             : common::parse_real_field(field, decimals[f]).has_value();
      ASSERT_TRUE(reads) << "\"" << field << "\" in " << line;
    }
  }
  // Enough damage leaves plain lines, and enough makes lines that are not.
  EXPECT_GT(plain_lines, 10000);
  EXPECT_LT(plain_lines, 90000);
}

// A run that fails before it commits its counts to tape 93 (while it
// replaces tape 93, or while it writes its listing), or that binds an
// output to an input, changes nothing; the step then goes through.
TEST(Orvik, AFailedRunChangesNothingAndTheStepCanBeRepeated) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  ASSERT_EQ(run_orvik({at(500.2)}).status, 0);
  Line with_levels = at(500.4);
  with_levels.code = 6.0;
  with_levels.nblo = 1;
  with_levels.nbup = 2;
  write_file("atomic.lst", list_of(std::vector<Line>{at(500.3), with_levels}));
  std::filesystem::remove("fort.11");
  expect_failed_runs_to_change_nothing("orvik", "atomic.lst");
  EXPECT_EQ(tape12().size(), 2u);
  EXPECT_EQ(tape19().size(), 1u);
}

// The window of a line is the run's range widened by the half-width of its
// class (0.1 nm for class 7 up to 100 nm for class 1), times wlbeg/500
// above 500 nm; the first line beyond its own window ends the reading.
TEST(Orvik, WindowEdgesAndTheRedSideStop) {
  struct Case {
    double wlbeg;
    double wl;
    int linesize;
    double code;
    bool kept;
  } cases[] = {
      {500.0, 499.8995, 0, 26.0, false},  // class 7: 0.1 nm
      {500.0, 499.9005, 0, 26.0, true},
      {500.0, 499.0005, 3, 26.0, true},   // class 5: 1 nm
      {500.0, 498.9995, 3, 26.0, false},
      {500.0, 470.0005, 6, 26.0, true},   // class 2: 30 nm
      {500.0, 400.0005, 7, 26.0, true},   // class 1: 100 nm
      {500.0, 400.0005, 8, 26.0, true},   // digits 8 and 9: class 1 too
      {500.0, 400.0005, 9, 26.0, true},
      {500.0, 399.9995, 9, 26.0, false},
      {500.0, 400.0005, 0, 1.0, true},    // hydrogen: class 1
      {1000.0, 999.8005, 0, 26.0, true},  // 0.1 nm x 2
      {1000.0, 999.7995, 0, 26.0, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    set_up_run(run_over(c.wlbeg, c.wlbeg + 1.0, 500000.0, 0));
    Line l = at(c.wl);
    l.linesize = c.linesize;
    l.code = c.code;
    ASSERT_EQ(run_orvik({l, at(c.wlbeg + 0.5)}).status, 0);
    EXPECT_EQ(tape12().size(), c.kept ? 2u : 1u) << c.wl << " " << c.linesize;
  }

  // Red side: a class 7 line 0.2 nm beyond the range ends the reading,
  // even though a class 1 line after it lies inside its own window.
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  Line inside = at(501.0995);
  Line beyond = at(501.2);
  Line wide = at(501.3);
  wide.linesize = 7;
  ASSERT_EQ(run_orvik({at(500.5), inside, beyond, wide}).status, 0);
  EXPECT_EQ(tape12().size(), 2u);
}

// A list that is not sorted: the reading ends at the first line beyond its
// window, and what follows is not read, however close; lines below the
// window after kept lines are skipped.
TEST(Orvik, AnUnsortedListEndsAtItsFirstLineBeyond) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  const ProgramRun run =
      run_orvik({at(500.6), at(450.0), at(500.2), at(650.0), at(500.4)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Decoded12> t12 = tape12();
  ASSERT_EQ(t12.size(), 2u);
  EXPECT_GT(t12[0].nbuff, t12[1].nbuff);
  EXPECT_EQ(tape93_from(read_file("fort.93")).nlines, 2);
}

// Ions without a potential of their own in the table (code blank or 0,
// negative codes, charges of 6 and more) take the default effective
// quantum number; the ion index keeps its rule, 335 for 26.06.
TEST(Orvik, IonsOutsideThePotentialTable) {
  struct Case {
    double code;
    int nelion;
  } cases[] = {
      {0.0, -5}, {-5.0, -35}, {92.06, 553}, {21.06, 305}, {26.06, 335},
      {99.05, 594},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    set_up_run(run_over(500.0, 501.0, 500000.0, 0));
    Line l = at(500.5);
    l.code = c.code;
    l.auto_ = "AUT";  // unscaled, so the record holds the estimates
    ASSERT_EQ(run_orvik({l}).status, 0) << c.code;
    const DecodedLine d = tape14().at(0);
    EXPECT_EQ(d.nelion, c.nelion) << c.code;
    EXPECT_NEAR(d.gs, default_gs, 1e-5) << c.code;
    EXPECT_TRUE(std::isfinite(d.gw)) << c.code;
  }
}

// A vacuum run cannot place a line whose level energies are blank or
// equal: it is skipped and counted, and the reading goes on.
TEST(Orvik, LinesWithoutAWavelengthAreSkippedAndCounted) {
  ScratchDir dir;
  set_up_run(run_over(588.5, 590.5, 300000.0, 1));
  Line blank;
  blank.wl = 589.0;
  blank.e = 0.0;
  blank.ep = 0.0;
  Line equal = blank;
  equal.e = 16973.366;
  equal.ep = -16973.366;
  Line d2 = blank;
  d2.ep = 16973.366;
  const ProgramRun run = run_orvik({blank, equal, d2});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tape12().size(), 1u);
  EXPECT_NE(run.out.find("         2 LINES SKIPPED WITHOUT A WAVELENGTH\n"),
            std::string::npos)
      << run.out;
}

// An air run takes the listed wavelength; blank or equal level energies
// still give finite van der Waals constants (equal effective quantum
// numbers: the upper radius is taken as twice the lower).
TEST(Orvik, EqualEnergiesGiveAFiniteVanDerWaalsConstant) {
  ScratchDir dir;
  set_up_run(run_over(588.5, 590.5, 300000.0, 0));
  Line l;
  l.wl = 589.0;
  l.code = 11.0;
  l.auto_ = "AUT";
  ASSERT_EQ(run_orvik({l}).status, 0);
  const DecodedLine d = tape14().at(0);
  // Both levels lie 41449.44 cm-1 below the Na I limit: n*^2 = R / 41449.44.
  const double n2 = 109737.31 / 41449.44;
  const double rsq = 2.5 * n2 * n2;
  EXPECT_NEAR(d.gammaw / (4.5e-9 * std::pow(rsq, 0.4)), 1.0, 1e-5);
  EXPECT_NEAR(d.gw, std::log10(d.gammaw), 1e-6);
}

// A continuum line of type 2 goes to tape 19 with its own place among the
// species with departure coefficients, not that of the line before it; its
// radiative constant is carried as a log, its level indices as listed.
TEST(Orvik, AContinuumLineOfType2SearchesItsOwnSpecies) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  Line hydrogen = at(500.2);
  hydrogen.code = 1.0;
  hydrogen.nblo = 1;
  hydrogen.nbup = 2;
  Line carbon = at(500.4);
  carbon.code = 6.0;
  carbon.labelp = "CONTINUUM";
  carbon.xjp = 2.5;
  carbon.nblo = -4;
  carbon.gammar = 8.5;
  carbon.e = 0.0;
  carbon.ep = 1e7 / 500.4;
  ASSERT_EQ(run_orvik({hydrogen, carbon}).status, 0);
  const std::vector<Decoded19> t19 = tape19();
  ASSERT_EQ(t19.size(), 2u);
  EXPECT_EQ(t19[0].nelionx, 1);
  EXPECT_EQ(t19[0].type, -1);
  EXPECT_EQ(t19[1].nelionx, 4);
  EXPECT_EQ(t19[1].type, 2);
  EXPECT_EQ(t19[1].nblo, -4);
  EXPECT_FLOAT_EQ(t19[1].gammar, 8.5f);
}

// Every field of the line record as the reader fills it, against values
// worked out by hand: gf = 10^(log gf + x1 + x2), the isotope shift of 1000
// mK at 500 nm (-0.025 nm), the labels of 10 characters.
TEST(Orvik, TheLineRecordAsWritten) {
  ScratchDir dir;
  set_up_run(run_over(499.0, 501.0, 500000.0, 0));
  Line l;
  l.wl = 500.0;
  l.gflog = -1.5;
  l.code = 26.01;
  l.e = 20000.0;
  l.xj = 2.5;
  l.label = "a4D  7/2 x";
  l.ep = 40000.0;
  l.xjp = 3.5;
  l.labelp = "z4F* 9/2 y";
  l.gammar = 8.0;
  l.gammas = -5.5;
  l.gammaw = -7.25;
  l.ref = "K88 ";
  l.iso1 = 56;
  l.x1 = -0.04;
  l.iso2 = 0;
  l.x2 = -0.1;
  l.other1 = "ABCDEFGHIJ";
  l.auto_ = "AUT";
  l.linesize = 4;
  l.isoshift = 1000;
  l.alpha = 0.25;
  ASSERT_EQ(run_orvik({l}).status, 0);
  const DecodedLine d = tape14().at(0);
  EXPECT_EQ(d.wl, 500.0);
  EXPECT_FLOAT_EQ(d.extra1, -0.025f);
  EXPECT_EQ(d.extra2, 1000);
  EXPECT_EQ(d.wlvac, 500.0 + static_cast<double>(d.extra1));
  EXPECT_EQ(d.label, "a4D  7/2 x");
  EXPECT_EQ(d.labelp, "z4F* 9/2 y");
  EXPECT_EQ(d.labelp_cell2, " y      ");
  EXPECT_EQ(d.other1, "ABCDEFGHIJ");
  EXPECT_EQ(d.other2, "      4AUT");
  EXPECT_EQ(d.ref, "K88 ");
  EXPECT_EQ(d.nelion, 152);
  EXPECT_FLOAT_EQ(d.code, 26.01f);
  EXPECT_FLOAT_EQ(d.elo, 20000.0f);
  EXPECT_NEAR(d.gf / std::pow(10.0, -1.64), 1.0, 1e-6);
  EXPECT_NEAR(d.gammar / 1e8, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(d.gr, 8.0f);
  EXPECT_FLOAT_EQ(d.gs, -5.5f);
  EXPECT_FLOAT_EQ(d.gw, -7.25f);
  EXPECT_EQ(d.iso1, 56);
  EXPECT_FLOAT_EQ(d.x1, -0.04f);
  EXPECT_EQ(d.center, 0.0);
  EXPECT_EQ(d.concen, 0.0);
  EXPECT_EQ(d.dwl, 0.0f);
  EXPECT_EQ(d.extra3, 0.0f);
  const Decoded12 r = tape12().at(0);
  EXPECT_FLOAT_EQ(r.alpha, 0.25f);
  EXPECT_EQ(r.cgf, d.gf);
  EXPECT_EQ(r.nelion, 152);
}

TEST(Orvik, AMissingListIsAFailure) {
  ScratchDir dir;
  set_up_run(run_over(500.0, 501.0, 500000.0, 0));
  const std::string before = line_files_snapshot();
  const ProgramRun run = run_program("orvik", "");
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("fort.11"), std::string::npos) << run.err;
  EXPECT_EQ(line_files_snapshot(), before);
}

// A count that would pass the 32-bit field of tape 93 is refused, and the
// run takes its appends back (tape 12 stands in as a sparse file that holds
// 2^31 - 1 records).
TEST(Orvik, RefusedLinesLeaveTheFilesAlone) {
  ScratchDir dir;
  Tape93 t = run_over(500.0, 501.0, 500000.0, 0);
  t.nlines = 2147483647;
  t.linout = -1;
  set_up_run(t);
  std::filesystem::resize_file("fort.12", 2147483647ull * 40);
  const std::string t93 = read_file("fort.93");
  const ProgramRun run = run_orvik({at(500.5)});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("more than tape 93 can count"), std::string::npos)
      << run.err;
  EXPECT_EQ(std::filesystem::file_size("fort.12"), 2147483647ull * 40);
  EXPECT_EQ(read_file("fort.93"), t93);
}

// A continuum line of type 2 (J of its second level in 2..3) goes to tapes
// 19 and 20 whatever its species: an iron continuum, whose species has no
// departure coefficients, carries position 0 and never stops the run.
TEST(Orvik, AContinuumLineOfType2IsNeverRefused) {
  ScratchDir dir;
  set_up_run(run_over(588.5, 590.5, 300000.0, 0));
  write_file("fort.11",
             "   589.0000 -1.000 26.00    1000.000  1.0 3p 3P*       "
             "17977.929  2.5 CONTINUUM                   NIST 0 0  0 0.000  "
             "0 0.000                        0    0     0 0.000\n");
  const ProgramRun run = run_program("orvik", "");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "         0 LINES ADDED TO TAPE 12\n"
            "         0 LINES TOTAL ON TAPE 12\n"
            "         1 LINES TOTAL ON TAPE 19\n");
  const std::vector<Decoded19> t19 = tape19();
  ASSERT_EQ(t19.size(), 1u);
  EXPECT_EQ(tape20().size(), 1u);
  EXPECT_TRUE(tape12().empty());
  EXPECT_EQ(t19[0].type, 2);
  EXPECT_EQ(t19[0].nelionx, 0);
  EXPECT_EQ(t19[0].nelion, 151);
  EXPECT_EQ(t19[0].wlvac, 1e7 / (17977.929 - 1000.0));
  const Tape93 after = tape93_from(read_file("fort.93"));
  EXPECT_EQ(after.n19, 1);
  EXPECT_EQ(after.nlines, 0);
}
