// dravon end to end: the listing, tape 93 decoded byte by byte, the line
// files, and refused inputs that must leave the directory untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/file_limit.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

using test_support::directory_snapshot;
using test_support::read_file;
using test_support::run_program;
using test_support::run_program_reading;
using test_support::run_with_file_limit;
using test_support::ScratchDir;
using test_support::write_file;

// A reader of tape 93 written here, independent of the product's struct.
struct Tape93 {
  std::string bytes;
  template <class T>
  T raw(std::size_t byte) const {
    T value;
    std::memcpy(&value, bytes.data() + byte, sizeof value);
    return value;
  }
  template <class T>
  T at(std::size_t offset) const {  // offset within the payload
    return raw<T>(4 + offset);
  }
};

// Columns: A3, 7X, 4F10.4, I3, I7, F10.5, 2I5.
std::string control_line(const char* airvac, const char* wlbeg,
                         const char* wlend, const char* resolu,
                         const char* turbv = "", int ifnlte = 0,
                         int linout = 0, const char* cutoff = "",
                         int ifpred = 0, int nread = 0) {
  char line[128];
  std::snprintf(line, sizeof line, "%-3s       %10s%10s%10s%10s%3d%7d%10s%5d%5d\n",
                airvac, wlbeg, wlend, resolu, turbv, ifnlte, linout, cutoff,
                ifpred, nread);
  return line;
}

std::set<std::string> directory_listing() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.insert(e.path().filename().string());
  return names;
}

TEST(Dravon, SetsUpARunOfOneNanometreAtHighResolution) {
  ScratchDir dir;
  const auto run = run_program(
      "dravon", control_line("VAC", "500.", "501.", "500000.", "1.5", 0, -1,
                             ".001", 1, 0));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "0VAC   WLBEG=  500.0000   WLEND=  501.0000   RESOLU=  500000.0"
            "   TURBV= 1.50   IFNLTE=0   LINOUT=    -1   CUTOFF=0.00100   IFPRED=1\n"
            "   NREAD  0\n"
            "0LENGTH=   999   RATIO=1.0000020000  WBEGIN,  500.0008   DWLBEG=0.00100"
            "   WLLAST=  500.9998   DWLLAST=0.00100\n");
  EXPECT_EQ(run.err, "");

  const Tape93 t{read_file("fort.93")};
  ASSERT_EQ(t.bytes.size(), 2856u);
  EXPECT_EQ(t.raw<std::int32_t>(0), 2848);     // head count
  EXPECT_EQ(t.raw<std::int32_t>(2852), 2848);  // tail count
  EXPECT_EQ(t.at<std::int32_t>(0), 0);                 // nlines
  EXPECT_EQ(t.at<std::int32_t>(4), 999);               // length
  EXPECT_EQ(t.at<std::int32_t>(8), 1);                 // ifvac
  EXPECT_EQ(t.at<std::int32_t>(16), 0);                // n19
  EXPECT_EQ(t.at<float>(20), 1.5f);                    // turbv
  EXPECT_EQ(t.at<std::int32_t>(2796), 1);              // ifpred
  EXPECT_EQ(t.at<double>(2800), 500.0);
  EXPECT_EQ(t.at<double>(2808), 501.0);
  EXPECT_EQ(t.at<double>(2816), 500000.0);
  EXPECT_EQ(t.at<double>(2824), 1.000002);
  EXPECT_EQ(t.at<double>(2832), 1.9999980000601777e-06);
  EXPECT_EQ(t.at<float>(2840), 0.001f);
  EXPECT_EQ(t.at<std::int32_t>(2844), -1);
  for (int k = 0; k < 693; ++k) ASSERT_EQ(t.at<float>(24 + 4 * k), 0.0f);

  for (const char* tape : {"fort.12", "fort.14", "fort.19", "fort.20"}) {
    ASSERT_TRUE(std::filesystem::exists(tape)) << tape;
    EXPECT_EQ(std::filesystem::file_size(tape), 0u) << tape;
  }
}

// With resolu 1 the grid is the powers of two; exp(3 ln 2) falls just below
// 8 and exp(6 ln 2) just below 64, so the run is 16, 32 and 64 (as
// computed), not 8, 16, 32.
TEST(Dravon, GridPointsAreTakenAsComputed) {
  ScratchDir dir;
  const auto run = run_program("dravon", control_line("AIR", "8.", "64.", "1."));
  ASSERT_EQ(run.status, 0) << run.err;
  const Tape93 t{read_file("fort.93")};
  EXPECT_EQ(t.at<std::int32_t>(4), 3);
  EXPECT_EQ(t.at<std::int32_t>(8), 0);  // exactly "AIR"
  EXPECT_NE(run.out.find("WBEGIN,   16.0000"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("WLLAST=   64.0000"), std::string::npos) << run.out;
}

TEST(Dravon, AnythingButExactlyAirIsAVacuumRun) {
  for (const char* code : {"air", "   ", "AI", "VAC"}) {
    ScratchDir dir;
    const auto run = run_program("dravon", control_line(code, "500.", "501.", "1000."));
    ASSERT_EQ(run.status, 0) << code << run.err;
    EXPECT_EQ(Tape93{read_file("fort.93")}.at<std::int32_t>(8), 1) << code;
  }
}

TEST(Dravon, DepthTableRowsAreStoredByTheirOwnIndex) {
  ScratchDir dir;
  const std::string input =
      control_line("VAC", "500.", "501.", "1000.", "", 0, 0, "", 0, 2) +
      "anything at all on the heading line\n"
      "  5       1.000     2.000     3.000     4.000     5.000     6.000     7.000\n"
      "  3         -1.5      2500       .25\n";
  const auto run = run_program("dravon", input);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  3           -1.500     2.500     0.250     0.000"),
            std::string::npos) << run.out;
  const Tape93 t{read_file("fort.93")};
  auto deckj = [&](int k, int j) { return t.at<float>(24 + 4 * (7 * (j - 1) + k - 1)); };
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(deckj(k, 5), static_cast<float>(k));
  EXPECT_EQ(deckj(1, 3), -1.5f);
  EXPECT_EQ(deckj(2, 3), 2.5f);  // implied decimals: 2500 with F10.3
  EXPECT_EQ(deckj(3, 3), 0.25f);
  for (int j : {1, 2, 4, 6, 99}) EXPECT_EQ(deckj(1, j), 0.0f) << j;
}

TEST(Dravon, ResolvingPowerTooLargeForItsEchoPrintsAsterisks) {
  ScratchDir dir;
  const auto run = run_program("dravon", control_line("VAC", "500.", "501.", "1.0E8"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("RESOLU=**********"), std::string::npos) << run.out;
  EXPECT_EQ(Tape93{read_file("fort.93")}.at<double>(2816), 1e8);
}

TEST(Dravon, RefusedInputsCreateAndChangeNothing) {
  struct Case {
    std::string input;
    const char* reason;  // expected on standard error
  };
  const std::string ok = control_line("VAC", "500.", "501.", "1000.");
  const Case cases[] = {
      {control_line("VAC", "500.", "501.", "0."), "RESOLU"},
      {control_line("VAC", "500.", "501.", "-5."), "RESOLU"},
      // 1/RESOLU overflows: the step ratio is infinite.
      {"AIR              3.0       3.54.9E-324         1.0  0     10     0.001"
       "    1    0\n",
       "RESOLU"},
      {control_line("VAC", "500.", "501.", "1.0E-310"), "RESOLU"},
      {control_line("VAC", "0.", "501.", "1000."), "WLBEG"},
      {control_line("VAC", "-1.", "501.", "1000."), "WLBEG"},
      {control_line("VAC", "501.", "500.", "1000."), "WLEND"},
      {control_line("VAC", "500.", "500.", "1000."), "WLEND"},
      {control_line("VAC", "500.", "500.0001", "10."), "no grid point"},
      {control_line("VAC", "500.", "501.", "1.0E12"), "32 bits"},
      {control_line("VAC", "500.", "5O1.", "1000."), "conversion"},
      {"", "end of file"},
      {control_line("VAC", "500.", "501.", "1000.", "", 0, 0, "", 0, 1) +
           "heading\n  0       1.000\n", "depth index 0"},
      {control_line("VAC", "500.", "501.", "1000.", "", 0, 0, "", 0, 1) +
           "heading\n100       1.000\n", "depth index 100"},
      {control_line("VAC", "500.", "501.", "1000.", "", 0, 0, "", 0, 2) +
           "heading\n  1       1.000\n", "end of file"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file("fort.93", "an earlier run's record");
    const auto before = directory_listing();
    const auto run = run_program("dravon", c.input);
    EXPECT_NE(run.status, 0) << c.input;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.input << run.err;
    EXPECT_EQ(directory_listing(), before) << c.input;
    EXPECT_EQ(read_file("fort.93"), "an earlier run's record");
  }
}

TEST(Dravon, AnExistingLineFileStopsTheRunBeforeAnythingIsCreated) {
  ScratchDir dir;
  write_file("fort.14", "old lines");
  write_file("fort.93", "old record");
  const auto run = run_program("dravon", control_line("VAC", "500.", "501.", "1000."));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("unit 14, file fort.14"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("fort.12"));
  EXPECT_EQ(read_file("fort.14"), "old lines");
  EXPECT_EQ(read_file("fort.93"), "old record");
}

TEST(Dravon, UnitsFollowTheirEnvironmentVariables) {
  ScratchDir dir;
  const auto run = run_program("dravon", control_line("VAC", "500.", "501.", "1000."),
                               {"FORT93=run.par", "FORT12=lines.12", "FORT6=setup.lst"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file("setup.lst").substr(0, 4), "0VAC");
  EXPECT_EQ(std::filesystem::file_size("run.par"), 2856u);
  EXPECT_TRUE(std::filesystem::exists("lines.12"));
  EXPECT_FALSE(std::filesystem::exists("fort.12"));
}

// A run that fails once it has begun to write leaves the directory as it
// found it: the line files it created are removed, an earlier tape 93 keeps
// its record whole, a tape 93 that is a link stays a link (to a device
// too), an output bound to the control file never touches it, and a
// listing that cannot be written leaves no run behind.  The failure is
// reported in one line.
TEST(Dravon, AFailedRunLeavesTheDirectoryAsItFoundIt) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    rlim_t file_limit;   // bytes a file may reach; 0 for no limit
    bool control_as_stdin;  // the shell gives setup.ctl as standard input
    int status;
  } cases[] = {
      {"tape 93 a link to a full device", {"FORT93=t93"}, 0, false, 9},
      {"an earlier tape 93 and a file-size limit", {"FORT93=run.par"}, 2048,
       false, 9},
      {"tape 93 bound to the control file",
       {"FORT5=setup.ctl", "FORT93=setup.ctl"}, 0, false, 10},
      {"listing bound to the control file",
       {"FORT5=setup.ctl", "FORT6=setup.ctl"}, 0, false, 10},
      {"listing bound to the control file given as standard input",
       {"FORT6=setup.ctl"}, 0, true, 10},
      {"listing on a full disk", {"FORT6=/dev/full"}, 0, false, 9},
  };
  const std::string control = control_line("VAC", "500.", "501.", "1000.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_file("setup.ctl", control);
    write_file("run.par", "an earlier run's record");
    std::filesystem::create_symlink("/dev/full", "t93");
    const auto before = directory_snapshot();
    const auto run =
        c.file_limit > 0 ? run_with_file_limit("dravon", c.file_limit, control, c.env)
        : c.control_as_stdin ? run_program_reading("dravon", "setup.ctl", c.env)
                             : run_program("dravon", control, c.env);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.rfind("dravon: fatal:", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(directory_snapshot(), before);
  }
}

// Tape 93 bound through a link to an earlier run's file: the file is
// replaced, the link kept, and nothing else is left behind.
TEST(Dravon, TapeNinetyThreeThroughALinkReplacesTheLinkedFile) {
  ScratchDir dir;
  write_file("run.par", "an earlier run's record");
  std::filesystem::create_symlink("run.par", "t93");
  const auto run = run_program(
      "dravon", control_line("VAC", "500.", "501.", "1000."), {"FORT93=t93"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink("t93"));
  EXPECT_EQ(std::filesystem::file_size("run.par"), 2856u);
  EXPECT_EQ(directory_listing(),
            (std::set<std::string>{"fort.12", "fort.14", "fort.19", "fort.20",
                                   "run.par", "t93"}));
}

}  // namespace
