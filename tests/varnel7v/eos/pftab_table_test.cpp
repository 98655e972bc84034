// The iron-group partition-function table: the given rows, the physics every
// cell must show, and an independent level sum.
#include "varnel7v/eos/pftab_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "reference_partition_functions.h"

namespace {

using varnel7v::pftab;
using varnel7v::pftab_elements;
using varnel7v::pftab_lowerings;
using varnel7v::pftab_stages;
using varnel7v::pftab_temperatures;

const char* const symbols[pftab_elements] = {"Ca", "Sc", "Ti", "V", "Cr",
                                             "Mn", "Fe", "Co", "Ni"};
const char* const romans[pftab_stages] = {"I",  "II",  "III",  "IV", "V",
                                          "VI", "VII", "VIII", "IX", "X"};

std::string name_of(int e, int s) { return std::string(symbols[e]) + " " + romans[s]; }

// log10 T of temperature point k (0-based).
double log_temperature(int k) {
  if (k < 20) return 3.32 + 0.02 * k;
  if (k < 30) return 3.70 + 0.03 * (k - 19);
  return 4.00 + 0.05 * (k - 29);
}

TEST(PftabTable, GivenRowsAreExact) {
  using Row = std::array<float, pftab_lowerings>;
  auto same = [](float v) {
    Row r;
    r.fill(v);
    return r;
  };
  const struct {
    int z, stage, point;
    Row value;
  } given[] = {
      {20, 1, 1, same(1.0f)},
      {20, 1, 30, {5.079f, 4.886f, 4.396f, 3.969f, 3.634f, 3.151f, 2.001f}},
      {26, 1, 1, same(19.692f)},
      {26, 1, 56, {7427.471f, 7183.025f, 6372.59f, 4711.909f, 2535.242f, 1236.543f, 466.539f}},
      {26, 2, 1, same(28.795f)},
      {20, 10, 1, same(2.0f)},
      {20, 10, 56, same(4.211f)},
  };
  for (const auto& g : given)
    EXPECT_EQ(pftab[g.z - 20][g.stage - 1][g.point - 1], g.value)
        << name_of(g.z - 20, g.stage - 1) << " point " << g.point;
}

// At least the ground weight; more levels count as the temperature rises and
// fewer as the lowering of the limit grows.
TEST(PftabTable, RisesWithTemperatureFallsWithLoweringFromAtLeastOne) {
  for (int e = 0; e < pftab_elements; ++e)
    for (int s = 0; s < pftab_stages; ++s)
      for (int k = 0; k < pftab_temperatures; ++k)
        for (int l = 0; l < pftab_lowerings; ++l) {
          const float v = pftab[e][s][k][l];
          ASSERT_GE(v, 1.0f) << name_of(e, s) << " point " << k + 1 << " column " << l + 1;
          if (k > 0) {
            ASSERT_GE(v, pftab[e][s][k - 1][l])
                << name_of(e, s) << " point " << k + 1 << " column " << l + 1;
          }
          if (l > 0) {
            ASSERT_LE(v, pftab[e][s][k][l - 1])
                << name_of(e, s) << " point " << k + 1 << " column " << l + 1;
          }
        }
}

// The smallest lowering between 4000 and 6000 K against Barklem & Collet's
// sums over the same NIST levels (all of them, no completion): within 0.5 %.
TEST(PftabTable, AgreesWithIndependentLevelSums) {
  const test_support::ReferencePartitionFunctions reference;
  if (!reference.available()) GTEST_SKIP() << "shared data folder not found";
  int cells = 0;
  double worst = 0.0;
  std::string worst_at;
  for (int e = 0; e < pftab_elements; ++e)
    for (int s = 0; s < pftab_stages; ++s)
      for (int k = 0; k < pftab_temperatures; ++k) {
        const double t = std::pow(10.0, log_temperature(k));
        if (t < 4000.0 || t > 6000.0) continue;
        const double u = reference.at(name_of(e, s), t);
        if (std::isnan(u)) continue;
        ++cells;
        const double off = pftab[e][s][k][0] / u - 1.0;
        EXPECT_LT(std::fabs(off), 0.005) << name_of(e, s) << " at " << t << " K";
        if (std::fabs(off) > std::fabs(worst)) {
          worst = off;
          worst_at = name_of(e, s) + " at " + std::to_string(static_cast<int>(t)) + " K";
        }
      }
  EXPECT_EQ(cells, 27 * 7);  // stages I-III, log T 3.62 to 3.76
  std::printf("%d cells; largest difference %+.3f%% (%s)\n", cells, 100.0 * worst,
              worst_at.c_str());
}

}  // namespace
