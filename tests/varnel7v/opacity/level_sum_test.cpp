// The bound-free level sum on its own: every depth gets the terms of the
// written formula in the order of the levels, whether it falls in a pair of
// depths or is the last odd one, and vanishing terms add no emission.
#include "varnel7v/opacity/level_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace varnel7v::detail;

// Five depths (two pairs and one alone) with different values each.
struct Depths {
  double e[5] = {0.3, 0.01, 1e-5, 0.4, 0.2};
  double stim[5], bnu[5] = {1.0, 2.0, 3.0, 4.0, 5.0};
  double bion[5] = {1.0, 1.0, 0.5, 2.0, 1.0};
  double f[5] = {2.0, 3.0, 0.5, 1.0, 7.0};
  double boltzmann[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
  double b1[5] = {1.0, 0.5, 2.0, 1.0, 3.0};
  double b2[5] = {1.5, 1.0, 0.25, 1.0, 1.0};
  Depths() {
    for (int j = 0; j < 5; ++j) stim[j] = 1.0 - e[j];
  }
  LevelSum sum(bool with_bion, bool with_factor) {
    LevelSum s;
    s.nrhox = 5;
    s.ehvkt = e;
    s.stim = stim;
    s.bnu = bnu;
    s.bion = with_bion ? bion : nullptr;
    s.factor = with_factor ? f : nullptr;
    for (int j = 0; j < 5; ++j) s.h[j] = 0.125 * j, s.s[j] = 0.25 * j;
    return s;
  }
};

TEST(LevelSum, EveryDepthFollowsTheWrittenFormula) {
  for (bool with_bion : {false, true}) {
    for (bool with_factor : {false, true}) {
      Depths d;
      LevelSum s = d.sum(with_bion, with_factor);
      const LevelTerm terms[] = {{0.7, d.boltzmann, nullptr},  // thermal equilibrium
                                 {1.1, d.boltzmann, d.b1},
                                 {0.9, nullptr, d.b2},  // ground level: no Boltzmann factor
                                 {5.0, d.boltzmann, d.b1, 1.3}};  // in thirds: g 5, x 1.3
      s.thirds = true;
      add_levels(s, terms, 4);
      for (int j = 0; j < 5; ++j) {
        const double bi = with_bion ? d.bion[j] : 1.0, f = with_factor ? d.f[j] : 1.0;
        double h = 0.125 * j, e = 0.25 * j;
        double a = 0.7 * d.boltzmann[j] * d.stim[j] * f;
        h += a, e += a * d.bnu[j];
        a = 1.1 * d.boltzmann[j] * (d.b1[j] - bi * d.e[j]) * f;
        h += a, e += a * d.bnu[j] * d.stim[j] / (d.b1[j] / bi - d.e[j]);
        a = 0.9 * (d.b2[j] - bi * d.e[j]) * f;
        h += a, e += a * d.bnu[j] * d.stim[j] / (d.b2[j] / bi - d.e[j]);
        a = 1.3 * (5.0 * d.boltzmann[j] * (d.b1[j] - bi * d.e[j])) / 3 * f;
        h += a, e += a * d.bnu[j] * d.stim[j] / (d.b1[j] / bi - d.e[j]);
        EXPECT_EQ(s.h[j], h) << j << " " << with_bion << with_factor;
        EXPECT_EQ(s.s[j], e) << j << " " << with_bion << with_factor;
      }
    }
  }
}

// A departure coefficient equal to bion e makes the term and its
// denominator 0: no NaN, nothing added to the emission.
TEST(LevelSum, VanishingTermAddsNoEmission) {
  Depths d;
  LevelSum s = d.sum(true, false);
  double b[5];
  for (int j = 0; j < 5; ++j) b[j] = d.bion[j] * d.e[j];
  b[2] = 0.0;  // and one where b = 0 and e is not: a negative term, finite
  const LevelTerm term = {1.0, nullptr, b};
  add_levels(s, &term, 1);
  for (int j = 0; j < 5; ++j) {
    EXPECT_TRUE(std::isfinite(s.s[j])) << j;
    if (j != 2) {
      EXPECT_EQ(s.s[j], 0.25 * j) << j;
    }
  }
}

TEST(LevelSum, ContinuumStartAndFreeFreeFinish) {
  Depths d;
  LevelSum s = d.sum(false, false);
  double rh[5], hckt[5], edge[5];
  for (int j = 0; j < 5; ++j) rh[j] = 2.0 + j, hckt[j] = 1e-4 * (j + 1), edge[j] = 0.01 * j;
  start_level_sum(s, 3.0, rh, -2000.0, hckt, edge, d.f);
  for (int j = 0; j < 5; ++j) {
    const double h = 3.0 / rh[j] * (std::exp(-2000.0 * hckt[j]) - edge[j]) * d.stim[j] * d.f[j];
    EXPECT_EQ(s.h[j], h);
    EXPECT_EQ(s.s[j], h * d.bnu[j]);
  }
  double front[5] = {1, 2, 3, 4, 5}, gaunt[5] = {1.1, 1.2, 1.3, 1.4, 1.5};
  double xne[5] = {1e3, 2e3, 3e3, 4e3, 5e3}, ions[5] = {7, 0, 9, 1, 2};
  double rho[5] = {0.5, 0.25, 2.0, 1.0, 4.0}, stage[5] = {0, 1, 2, 3, 4};
  FreeFreeTerm ff;
  ff.nu = 10.0;
  ff.front = front, ff.gaunt = gaunt, ff.xne = xne, ff.ions = ions, ff.rho = rho;
  ff.stage = stage;
  double absorption[5], source[5] = {-1, -1, -1, -1, -1};
  finish_level_sum(s, ff, absorption, source, false);
  for (int j = 0; j < 5; ++j) {
    double h = s.h[j] * stage[j] / rho[j], e = s.s[j] * stage[j] / rho[j];
    const double a = front[j] * gaunt[j] / 10.0 * xne[j] / 10.0 * ions[j] / 10.0 * d.stim[j] / rho[j];
    h += a, e += a * d.bnu[j];
    EXPECT_EQ(absorption[j], h) << j;
    EXPECT_EQ(source[j], h > 0 ? e / h : -1.0) << j;  // depth 0: nothing absorbs
  }
  finish_level_sum(s, ff, absorption, source, true);
  EXPECT_EQ(source[0], d.bnu[0]);
}

}  // namespace
