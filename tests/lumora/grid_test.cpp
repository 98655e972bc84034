// The run's grid: the first point whose wavelength, or whose frequency,
// is not a positive finite number, found from the two ends of the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "lumora/grid.h"

namespace {

using lumora::PointFault;

struct GridCase {
  const char* name;
  double wlbeg;  // nm
  double resolu;
  std::int32_t length;
  PointFault kind;
  std::int32_t nu;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

const GridCase cases[] = {
    {"ordinary", 500.0, 20000.0, 8, PointFault::none, 0},
    // 2.99792458e17 Hz nm / 1e-300 nm overflows.
    {"start_whose_frequency_overflows", 1e-300, 20000.0, 8, PointFault::frequency, 1},
    // 3e217 Hz is finite, its cube is not.
    {"start_whose_frequency_cubed_overflows", 1e-200, 20000.0, 8, PointFault::frequency, 1},
    // The ratio 2 raised to the power 1099 overflows at the last point.
    {"last_point_beyond_every_double", 500.0, 1.0, 1100, PointFault::wavelength, 1100},
    // A ratio of 1e300 + 1: the first point is 1e300 nm, the second beyond.
    {"step_ratio_of_1e300", 500.0, 1e-300, 2, PointFault::wavelength, 2},
    {"one_point_of_1e300_nm", 500.0, 1e-300, 1, PointFault::none, 0},
    // 1 / resolu overflows: an infinite ratio makes the first point NaN.
    {"resolving_power_subnormal", 500.0, std::numeric_limits<double>::denorm_min(), 8,
     PointFault::wavelength, 1},
};

class GridFault : public testing::TestWithParam<GridCase> {};

TEST_P(GridFault, NamesTheFirstPointThatCannotBeSolved) {
  const GridCase& c = GetParam();
  const std::optional<lumora::RunGrid> grid = lumora::grid_from(c.wlbeg, c.resolu);
  ASSERT_TRUE(grid);
  const lumora::GridFault fault = lumora::grid_fault(*grid, c.length);
  EXPECT_EQ(fault.kind, c.kind);
  EXPECT_EQ(fault.nu, c.nu);
  if (c.kind != PointFault::none) {
    EXPECT_EQ(lumora::point_fault(fault.wave), c.kind);
    const double wave = lumora::grid_wavelength(*grid, c.nu);
    EXPECT_TRUE(fault.wave == wave || (std::isnan(fault.wave) && std::isnan(wave)))
        << fault.wave << " against " << wave;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridFault, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<GridCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PointFault, WavelengthFirstThenItsFrequency) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(lumora::point_fault(500.0), PointFault::none);
  for (const double w : {0.0, -500.0, inf, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(lumora::point_fault(w), PointFault::wavelength) << w;
  // Below 2.99792458e17 / 1.797e308 = 1.668e-291 nm the frequency
  // overflows; below 2.99792458e2 / (1.797e308)^(1/3) = 5.31e-101 nm the
  // cube of the frequency in units of 1e15 Hz.
  EXPECT_EQ(lumora::point_fault(1.6e-291), PointFault::frequency);
  EXPECT_EQ(lumora::point_fault(5e-101), PointFault::frequency);
  EXPECT_EQ(lumora::point_fault(6e-101), PointFault::none);
  EXPECT_EQ(lumora::point_fault_text(PointFault::frequency, 1e-300),
            "the frequency at 1e-300 nm, inf Hz, is too high for the Planck function");
  EXPECT_EQ(lumora::point_fault_text(PointFault::wavelength, -2.5),
            "the wavelength -2.5 nm is not a positive finite number");
}

}  // namespace
