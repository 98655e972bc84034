// The whole batch run on a small window around Na I D2: set-up, both line
// readers, the fixture generator in place of the line-opacity and continuum
// steps, the spectrum program and the export, through the same script the
// README shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using test_support::read_file;
using test_support::ScratchDir;
using test_support::write_file;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatchRun, NaD2WindowFromSetUpToTables) {
  ScratchDir dir;
  // VAC, 589.0 to 589.3 nm at R = 300000, linout 500: about 150 points.
  write_file("setup.ctl",
             "VAC            589.0     589.3   300000.       1.5  0    500"
             "     0.001    1    0\n");
  // As the README runs it: the programs on the path, the inputs as
  // examples/..., the control line of the test in place of the demo's.
  const std::string command = std::string("ln -s ") + SOURCE_DIR +
                              "/examples examples && PATH=" + PROGRAM_DIR +
                              ":\"$PATH\" examples/batch-run.sh setup.ctl";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::int32_t length = 0;
  const std::string run = read_file("run.par");
  ASSERT_EQ(run.size(), 2856u);
  std::memcpy(&length, run.data() + 4 + 4, 4);
  ASSERT_GT(length, 100);

  // One row per grid point; every residual in [0, 1] to its six decimals.
  const auto rows = lines_of(read_file("residuals.txt"));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(length));
  double deepest = 1.0;
  for (const std::string& row : rows) {
    std::istringstream fields(row);
    double angstrom, flux, continuum, residual;
    ASSERT_TRUE(fields >> angstrom >> flux >> continuum >> residual) << row;
    EXPECT_GE(residual, 0.0) << row;
    EXPECT_LE(residual, 1.0000005) << row;
    deepest = std::min(deepest, residual);
  }
  EXPECT_LT(deepest, 0.8);  // the D2 core lies inside the window

  // The line table: every kept line once; the Na D lines' centres well
  // below the continuum, every line's at most the continuum.
  const auto lines = lines_of(read_file("linetable.txt"));
  ASSERT_FALSE(lines.empty());
  bool d2 = false;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    const double centre_residual = std::stod(words.back());
    EXPECT_LE(centre_residual, 1.0) << line;
    if (line.find("11.00") != std::string::npos) {
      EXPECT_LT(centre_residual, 0.8) << line;
      d2 = d2 || line.find("588.9951") != std::string::npos;
    }
  }
  EXPECT_TRUE(d2);
  // lumora deletes the synthesis file after a good run.
  EXPECT_FALSE(std::filesystem::exists("synthesis.bin"));
}

}  // namespace
