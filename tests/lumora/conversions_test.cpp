// Residuals and plot columns that no integer holds: a NaN, an infinity or a
// huge residual gets a defined column (or none) and prints as asterisks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "lumora/plot.h"
#include "lumora_run.h"

namespace lumora_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct ColumnCase {
  double resid;
  std::int32_t column;
};

TEST(PlotColumn, IsHeldToThePlotOrAbsentForNaN) {
  const lumora::PlotScale scale = lumora::make_plot_scale({0.0, 0.0, 1.0});
  const ColumnCase cases[] = {{0.0, 1},    {1.0, 101}, {0.5, 51},  {-3.0, 1},
                              {7.0, 101},  {inf, 101}, {-inf, 1},  {1e300, 101},
                              {-1e300, 1}, {nan, 0}};
  for (const ColumnCase& c : cases)
    EXPECT_EQ(lumora::plot_column(c.resid, scale), c.column) << c.resid;
  // r1 = r101: no scale at all.
  const lumora::PlotScale flat = lumora::make_plot_scale({0.0, 1.0, 1.0});
  EXPECT_EQ(lumora::plot_column(0.5, flat), 0);
}

TEST(ResidualPermille, RoundsOrSaturates) {
  constexpr std::int32_t none = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(lumora::residual_permille(0.8), 800);
  EXPECT_EQ(lumora::residual_permille(0.9994), 999);
  EXPECT_EQ(lumora::residual_permille(-0.0004), 0);
  EXPECT_EQ(lumora::residual_permille(2147483.0), 2147483000);
  EXPECT_EQ(lumora::residual_permille(3e6), none);
  EXPECT_EQ(lumora::residual_permille(-3e6), none);
  EXPECT_EQ(lumora::residual_permille(inf), none);
  EXPECT_EQ(lumora::residual_permille(nan), none);
}

std::vector<std::string> plot_rows(const std::string& listing) {
  std::vector<std::string> rows;
  std::istringstream in(listing);
  bool after_mark = false;
  for (std::string l; std::getline(in, l);) {
    if (after_mark && l.size() == 125) rows.push_back(l);
    if (l == "1") after_mark = true;
  }
  return rows;
}

// A model at about 1 K has no continuum at 500 nm: the residual is the
// solver's floor over zero, infinite, and prints as asterisks at the
// plot's right end.
TEST(PlotRows, InfiniteResidualPrintsAsterisks) {
  test_support::ScratchDir dir;
  make_fixtures(
      "card 0.0 0.0 1.2\nrun 500.0 500.06 20000\nlinout 2\n"
      "edges 300 600\ndepths log 1e-5 100 20\nabsorption 0.5\n"
      "deck flux\ndeck-scattering off\nteff 1\n");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = plot_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  for (const std::string& r : rows) {
    EXPECT_EQ(r.substr(17, 7), "*******") << r;
    EXPECT_EQ(r.find('X'), 124u) << r;
  }
}

// r1 = r101 leaves the plot without a scale: rows without an X.
TEST(PlotRows, NoScaleNoMark) {
  test_support::ScratchDir dir;
  make_fixtures(
      "card 0.0 1.0 1.0\nrun 500.0 500.06 20000\nlinout 2\n"
      "edges 300 600\ndepths log 1e-5 100 20\nabsorption 0.5\n"
      "deck flux\nline 500.01 1 gauss 0.01\n");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = plot_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  for (const std::string& r : rows) EXPECT_EQ(r.find('X'), std::string::npos) << r;
}

}  // namespace
}  // namespace lumora_test
