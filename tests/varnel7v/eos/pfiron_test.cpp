// The iron-group interpolation on tables whose values are linear in log10 T
// and in log10 of the lowering, which it must reproduce, and its edges.
#include "varnel7v/eos/pfiron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "common/units.h"
#include "support/scratch_dir.h"

namespace {

using namespace varnel7v;

// log10 T of grid point k (1-based).
double grid_logt(int k) {
  if (k <= 20) return 3.32 + 0.02 * (k - 1);
  if (k <= 30) return 3.70 + 0.03 * (k - 20);
  return 4.00 + 0.05 * (k - 30);
}

double column_lowering(int l) { return 500.0 * std::pow(2.0, l - 1); }

// U = a + b log10 T + c log10(lowering), distinct per element and stage.
double linear(int e, int s, double logt, double log_lowering) {
  return 2.0 + 0.5 * e + 0.25 * s + 0.5 * (logt - 3.32) +
         0.125 * (log_lowering - 2.69897);
}

class Pfiron : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int e = 0; e < pftab_elements; ++e)
      for (int s = 0; s < pftab_stages; ++s)
        for (int k = 0; k < pftab_temperatures; ++k)
          for (int l = 0; l < pftab_lowerings; ++l)
            (*table)[e][s][k][l] = static_cast<float>(linear(
                e, s, grid_logt(k + 1), std::log10(column_lowering(l + 1))));
  }
  double at(int z, int ion, double logt, double lowering) const {
    return iron_group_partition(*table, z, ion, static_cast<float>(logt),
                                static_cast<float>(lowering));
  }
  std::unique_ptr<PftabTable> table = std::make_unique<PftabTable>();
};

// Grid points, points between them, extrapolation beyond both ends of the
// temperature grid, lowerings below, on and between the columns and beyond
// the last: the linear function comes back to binary32 precision (the
// extrapolation to log10 T = 2.9 multiplies the rounding by 22).
TEST_F(Pfiron, ReproducesALinearTable) {
  const double logts[] = {3.32, 3.33, 3.5,  3.69, 3.7, 3.71, 3.85, 3.99,
                          4.0,  4.01, 4.37, 5.29, 5.3, 5.5,  3.0,  2.9};
  const double lowerings[] = {500, 700, 1000, 1414, 3000, 16000, 31999, 32000};
  for (int z : {20, 26, 28}) {
    for (int ion : {1, 2, 10}) {
      for (double logt : logts) {
        for (double low : lowerings) {
          const double want = linear(z - 20, ion - 1, logt, std::log10(low));
          EXPECT_NEAR(at(z, ion, logt, low), want, 1e-5 * want)
              << z << " " << ion << " " << logt << " " << low;
        }
        // Outside the columns: the first, or the last, alone.
        const double first = linear(z - 20, ion - 1, logt, std::log10(500.0));
        const double last = linear(z - 20, ion - 1, logt, std::log10(32000.0));
        EXPECT_NEAR(at(z, ion, logt, 499.9), first, 1e-5 * first);
        EXPECT_NEAR(at(z, ion, logt, 0.0), first, 1e-5 * first);
        EXPECT_NEAR(at(z, ion, logt, -100.0), first, 1e-5 * first);
        EXPECT_NEAR(at(z, ion, logt, 1e6), last, 1e-5 * last);
      }
    }
  }
}

// log10 T = 3.32 gives point 1 exactly; 4.0 gives point 30 and 5.30 point
// 56, each with a weight 1 to binary32 rounding.  A lowering of 500 takes
// the two-column branch with weight 0 for column 2; 32000 and more column
// 7 alone, less than 500 column 1 alone.
TEST_F(Pfiron, GridPointsAndColumns) {
  auto& fe1 = (*table)[6][0];
  fe1[0][0] = 19.692f;
  EXPECT_EQ(at(26, 1, 3.32, 500.0), static_cast<double>(19.692f));
  EXPECT_EQ(at(26, 1, 3.32, 100.0), static_cast<double>(19.692f));
  for (int l = 0; l < pftab_lowerings; ++l) {
    fe1[28][l] = 0.0f;
    fe1[29][l] = 1000.0f * (l + 1);
    fe1[30][l] = 0.0f;
    fe1[54][l] = 0.0f;
    fe1[55][l] = 1000.0f * (l + 1);
  }
  for (double logt : {4.0, 5.30}) {
    EXPECT_NEAR(at(26, 1, logt, 100.0), 1000.0, 1e-2) << logt;
    EXPECT_NEAR(at(26, 1, logt, 500.0), 1000.0, 1e-2) << logt;
    EXPECT_NEAR(at(26, 1, logt, 32000.0), 7000.0, 7e-2) << logt;
    EXPECT_NEAR(at(26, 1, logt, 1e9), 7000.0, 7e-2) << logt;
  }
}

// The value is formed in binary32 and widened: the weights and both
// columns' blends are binary32 operations.
TEST_F(Pfiron, Binary32Arithmetic) {
  const float tlog = 3.6f, low = 1414.0f;
  const int it = 16;  // (3.6 - 3.32) / 0.02 + 2 = 16
  const float f = (tlog - (it - 2) * 0.02f - 3.32f) / 0.02f;
  const float p =
      (std::log10(low) - static_cast<float>(std::log10(1000.0))) / 0.30103f;
  const auto& v = (*table)[6][1];
  const float want =
      p * (f * v[it - 1][2] + (1.0f - f) * v[it - 2][2]) +
      (1.0f - p) * (f * v[it - 1][1] + (1.0f - f) * v[it - 2][1]);
  EXPECT_EQ(at(26, 2, 3.6, 1414.0), static_cast<double>(want));
  EXPECT_NEAR(p, 0.5, 1e-3);
}

// Far below the grid a steep table extrapolates to zero or below: the
// value then takes the smallest table value used; positive values, however
// small, are kept.
TEST_F(Pfiron, ExtrapolationFloor) {
  auto& v = (*table)[0][0];
  for (int l = 0; l < pftab_lowerings; ++l) {
    v[0][l] = 1.0f;
    v[1][l] = 1.5f;  // +0.5 per 0.02 dex
  }
  // log10 T = 3.27: 1 - 2.5 x 0.5 < 0: at the floor.
  EXPECT_EQ(at(20, 1, 3.27, 100.0), 1.0);
  EXPECT_EQ(at(20, 1, 3.0, 1000.0), 1.0);
  // log10 T = 3.29: 0.25, kept.
  EXPECT_NEAR(at(20, 1, 3.29, 100.0), 0.25, 1e-5);
}

TEST_F(Pfiron, UndefinedArgumentsGiveNan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(at(26, 1, nan, 1000.0)));
  EXPECT_TRUE(std::isnan(at(26, 1, 3.8, nan)));
  // Infinite temperatures read inside the table; whatever comes back is a
  // defined floating-point value.
  (void)at(26, 1, inf, 1000.0);
  (void)at(26, 1, -inf, 1000.0);
  (void)at(26, 1, 1e30, 1e30);
  (void)at(26, 1, -1e30, -1e30);
}

// The routine reads the library's table; an element or stage outside it
// is refused.
TEST_F(Pfiron, RoutineOnTheLibraryTable) {
  EXPECT_EQ(
      pfiron(24, 3, 3.9, 2500.0),
      static_cast<double>(iron_group_partition(pftab, 24, 3, 3.9f, 2500.0f)));
  test_support::ScratchDir dir;
  struct Refusal {
    int z, ion;
  };
  for (const Refusal r :
       {Refusal{19, 1}, Refusal{29, 1}, Refusal{26, 0}, Refusal{26, 11}}) {
    ::setenv("FORT6", "listing", 1);
    EXPECT_EXIT(
        pfiron(r.z, r.ion, 3.8, 1000.0),
        ::testing::ExitedWithCode(common::exit_program_stop),
        "element " + std::to_string(r.z) + " stage " + std::to_string(r.ion));
    EXPECT_EQ(test_support::read_file("listing"),
              " PFIRON: ELEMENT " + std::to_string(r.z) + " STAGE " +
                  std::to_string(r.ion) + " IS NOT IN THE IRON-GROUP TABLE\n");
    ::unsetenv("FORT6");
  }
}

}  // namespace
