// Hydrogen lines: which series and levels a frequency takes, the merging of
// the lines beyond the last distinct level, the source function, and the
// inputs where a plain conversion to an integer would be undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hydrogen_exact.h"
#include "support/library_state.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hlinop.h"
#include "varnel7v/opacity/stark.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr double ryd = 3.28805e15;
constexpr double h_planck = 6.6256e-27, k_boltzmann = 1.38054e-16, k_ev = 8.6171e-5;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

double line_frequency(int n, int m) {
  return ryd * (1.0 / (n * n) - 1.0 / (static_cast<double>(m) * m));
}

class HydrogenLines : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  // Depths of temperature t and the given electron densities, with neutral
  // hydrogen 1e16 cm-3 over U and density 1e-8 g cm-3.
  static void set_model(double t, std::initializer_list<double> xne) {
    rhox.nrhox = 0;
    for (double x : xne) {
      const int j = rhox.nrhox++;
      temp.t[j] = t;
      temp.tkev[j] = k_ev * t;
      temp.hkt[j] = h_planck / (k_boltzmann * t);
      state.xne[j] = x;
      state.rho[j] = 1e-8;
      bhyd.xnfph[0][j] = 1e16;
    }
    ++temp.itemp;
  }

  static void set_frequency(double nu) {
    freq.freq = nu;
    for (int j = 0; j < rhox.nrhox; ++j) {
      freq.ehvkt[j] = std::exp(-nu * temp.hkt[j]);
      freq.stim[j] = 1.0 - freq.ehvkt[j];
      freq.bnu[j] = 0.0147439 * std::pow(nu / 1e15, 3) * freq.ehvkt[j] / freq.stim[j];
      bhyd.ahline[j] = 0.0;
      bhyd.shline[j] = 0.0;
    }
  }

  static void lines_at(double nu, double sigma_limit = 1e-17) {
    set_frequency(nu);
    add_hydrogen_lines(hydrogen_series(nu), sigma_limit);
  }

  // Population per gram of lower level n as the source forms it.
  static double bolt(int n, int j) {
    return 2.0 * std::exp(-(13.595 - 13.595 / (n * n)) / temp.tkev[j]) * n * n *
           bhyd.bhyd[n - 1][j] * bhyd.xnfph[0][j] / state.rho[j];
  }
};

// The series whose limit lies just above the frequency, and the upper level
// of the line at or below it; nothing beyond the Lyman limit or the
// Brackett series, nor redward of the Lyman and Balmer cut-offs.  Frequency
// 0, negative, NaN and the exact series limits are defined.
TEST_F(HydrogenLines, SeriesAndUpperLevel) {
  struct Case {
    double nu;
    int n, mfreq;
  };
  const Case cases[] = {
      {3.3e15, 0, 0},                          // beyond the Lyman limit
      {line_frequency(1, 2) * (1 + 1e-9), 1, 2},  // Lyman alpha
      {2.0e15, 1, 1},                          // the Lyman cut-off itself
      {1.999e15, 0, 0},                        // redward of it
      {ryd / 4.0, 2, hydrogen_level_cap},      // the Balmer limit exactly
      {line_frequency(2, 3) * (1 + 1e-9), 2, 3},  // H alpha
      {4.44e14, 2, 2},
      {4.43e14, 0, 0},
      {ryd / 9.0 * 0.999, 3, 94},              // Paschen, near its limit
      {line_frequency(4, 7) * (1 + 1e-9), 4, 7},  // Brackett gamma
      {ryd / 25.0, 0, 0},                      // beyond the Brackett series
      {1e14, 0, 0},
      {0.0, 0, 0},
      {-1e15, 0, 0},
      {nan, 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
  };
  for (const Case& c : cases) {
    const HydrogenSeries s = hydrogen_series(c.nu);
    EXPECT_EQ(s.n, c.n) << c.nu;
    if (c.n != 0) {
      EXPECT_EQ(s.mfreq, c.mfreq) << c.nu;
    }
  }
}

// The last distinct level falls as Ne^(-2/15) (the exponent 0.133333333):
// over four decades of density by 10^(4 x 0.133333333) = 3.4.
TEST_F(HydrogenLines, LastDistinctLevel) {
  for (double xne : {1e8, 1e12, 1e14, 1e16, 1e18})
    EXPECT_EQ(hydrogen_last_level(xne),
              static_cast<int>(1100.0 / std::pow(xne, 0.133333333)));
  EXPECT_NEAR(1100.0 / std::pow(1e12, 0.133333333) / (1100.0 / std::pow(1e16, 0.133333333)),
              std::pow(10.0, 4 * 0.133333333), 1e-12);
  EXPECT_EQ(hydrogen_last_level(0.0), hydrogen_level_cap);
  EXPECT_EQ(hydrogen_last_level(-1.0), 0);
  EXPECT_EQ(hydrogen_last_level(nan), 0);
}

// The lines merge into the continuum where the upper level of the frequency
// exceeds the last distinct one, which moves with density as Ne^(-2/15):
// level M stays a line up to the density (1100/(M + 1/2))^7.5 and has merged
// at (1100/(M - 1/2))^7.5.
TEST_F(HydrogenLines, MergingBoundaryMovesWithDensity) {
  for (int m : {8, 12, 20, 35}) {
    // Just above the Balmer line 2 -> m: the frequency's upper level is m.
    const double nu = line_frequency(2, m) * (1.0 + 1e-7);
    ASSERT_EQ(hydrogen_series(nu).mfreq, m);
    const double distinct = std::pow(1100.0 / (m + 0.5), 1.0 / 0.133333333);
    const double merged = std::pow(1100.0 / (m - 0.5), 1.0 / 0.133333333);
    set_model(12000.0, {distinct, merged});
    ASSERT_EQ(hydrogen_last_level(distinct), m);
    ASSERT_EQ(hydrogen_last_level(merged), m - 1);
    lines_at(nu, 3e-17);
    const double cont = 3e-17 * (1.0 - freq.ehvkt[1]) * bolt(2, 1);
    EXPECT_NEAR(bhyd.ahline[1], cont, 1e-14 * cont) << m;
    EXPECT_NE(bhyd.ahline[0], 3e-17 * (1.0 - freq.ehvkt[0]) * bolt(2, 0)) << m;
    EXPECT_GT(bhyd.ahline[0], 0.0) << m;
  }
}

// In thermal equilibrium (every b = 1) the line source function is the
// Planck function, in the lines and in the merged continuum.
TEST_F(HydrogenLines, LteSourceFunctionIsPlanck) {
  set_model(9000.0, {1e11, 1e14, 3e16});
  for (double nu : {line_frequency(1, 2) * 1.001, line_frequency(2, 3), line_frequency(2, 9),
                    ryd / 4.0 * 0.9999, line_frequency(3, 5) * 0.99, line_frequency(4, 8)}) {
    lines_at(nu);
    for (int j = 0; j < rhox.nrhox; ++j) {
      ASSERT_GT(bhyd.ahline[j], 0.0) << nu;
      EXPECT_NEAR(bhyd.shline[j] / freq.bnu[j], 1.0, 1e-13) << nu << " depth " << j;
    }
  }
}

// The levels summed: two upper levels around the frequency, six from level
// 7 on, with departure coefficients on both levels of each line.
TEST_F(HydrogenLines, LevelsSummedAroundTheFrequency) {
  set_model(11000.0, {1e12});
  for (int k = 1; k <= 6; ++k) bhyd.bhyd[k - 1][0] = 1.0 + 0.1 * k;
  ++temp.itemp;
  auto sum = [&](int n, int first, int last) {
    double h = 0.0;
    for (int m = first; m <= last; ++m) {
      const double bm = m <= 6 ? bhyd.bhyd[m - 1][0] : 1.0;
      h += stark(n, m, 1) * (1.0 - freq.ehvkt[0] * bm / bhyd.bhyd[n - 1][0]) * bolt(n, 0);
    }
    return h;
  };
  double nu = 0.5 * (line_frequency(2, 4) + line_frequency(2, 5));  // between H beta, H gamma
  lines_at(nu);
  EXPECT_NEAR(bhyd.ahline[0] / sum(2, 4, 5), 1.0, 1e-14);
  nu = 0.5 * (line_frequency(2, 10) + line_frequency(2, 11));
  lines_at(nu);
  EXPECT_NEAR(bhyd.ahline[0] / sum(2, 9, 14), 1.0, 1e-14);
  nu = line_frequency(1, 2) * 1.0001;  // Lyman alpha: levels 2 and 3
  lines_at(nu);
  EXPECT_NEAR(bhyd.ahline[0] / sum(1, 2, 3), 1.0, 1e-14);
}

// In the Brackett series, while its lowest summed level is 7 or 8, Paschen
// alpha is added: at the Paschen alpha centre it is most of the absorption.
TEST_F(HydrogenLines, PaschenAlphaAmongTheBrackettLines) {
  set_model(10000.0, {1e13});
  const double p_alpha = line_frequency(3, 4);
  ASSERT_EQ(hydrogen_series(p_alpha).n, 4);
  lines_at(p_alpha);
  const double alone = stark(3, 4, 1) * (1.0 - freq.ehvkt[0]) * bolt(3, 0);
  EXPECT_GT(bhyd.ahline[0], alone);
  EXPECT_LT(bhyd.ahline[0], 1.1 * alone);
  // Farther up the series (levels 9 and beyond) it is not.
  const double nu = line_frequency(4, 12) * 1.0001;
  lines_at(nu);
  double brackett = 0.0;
  for (int m = 11; m <= 16; ++m) brackett += stark(4, m, 1) * (1.0 - freq.ehvkt[0]) * bolt(4, 0);
  EXPECT_NEAR(bhyd.ahline[0] / brackett, 1.0, 1e-14);
}

// Where the source adds nothing, its arrays keep the zeros of the full call.
TEST_F(HydrogenLines, NothingOutsideTheSeries) {
  set_model(10000.0, {1e12, 1e15});
  for (double nu : {3.5e15, 1.9e15, 4.0e14, 1.2e14, 0.0, -3e15, nan}) {
    lines_at(nu);
    for (int j = 0; j < rhox.nrhox; ++j) {
      EXPECT_EQ(bhyd.ahline[j], 0.0) << nu;
      EXPECT_EQ(bhyd.shline[j], 0.0) << nu;
    }
  }
}

// No absorption (no neutral hydrogen, or no electrons to broaden the lines
// away from their centres): the source function is 0, not 0/0.  At the exact
// series limit the levels are infinite: merged wherever the density leaves
// a finite last level (the Lyman limit itself belongs to the Lyman series).
TEST_F(HydrogenLines, ZeroAbsorptionAndSeriesLimits) {
  set_model(10000.0, {1e13, 0.0});
  bhyd.xnfph[0][0] = 0.0;
  ++temp.itemp;
  lines_at(line_frequency(2, 3) * 1.0001);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(bhyd.ahline[j], 0.0) << j;
    EXPECT_EQ(bhyd.shline[j], 0.0) << j;
  }
  set_model(10000.0, {1e13, 0.0});
  for (int n : {1, 2, 4}) {
    ASSERT_EQ(hydrogen_series(ryd / (n * n)).mfreq, hydrogen_level_cap);
    lines_at(ryd / (n * n), 2e-17);
    EXPECT_NEAR(bhyd.ahline[0], 2e-17 * (1.0 - freq.ehvkt[0]) * bolt(n, 0),
                1e-14 * bhyd.ahline[0]) << n;
    EXPECT_TRUE(std::isfinite(bhyd.ahline[1]) && std::isfinite(bhyd.shline[1])) << n;
  }
}

// The lower levels' populations are taken from the model at the routine's
// first call after itemp changes, also when that call adds nothing (a
// frequency outside every series); and the Stark field at the first profile
// of the model, also when an earlier call found every line merged.  Later
// changes of the records under the same itemp do not count.
TEST_F(HydrogenLines, ModelWorkIsTakenWhenFirstAsked) {
  const double h_alpha = line_frequency(2, 3) * 1.0001;
  // Reference: the model A of 1e13 electrons, 1e16 atoms, and the same
  // with 1e15 electrons.
  set_model(10000.0, {1e13, 1e13});
  set_frequency_point(h_alpha);
  hlinop();
  const depth_array a = bhyd.ahline;
  set_model(10000.0, {1e15, 1e15});
  set_frequency_point(h_alpha);
  hlinop();
  const depth_array denser = bhyd.ahline;
  ASSERT_NE(a[0], denser[0]);

  // Model A, first called beyond the Lyman limit; then its atoms change
  // under the same itemp: the populations of the first call stand.
  test_support::reset_library_state();
  set_model(10000.0, {1e13, 1e13});
  set_frequency_point(3.5e15);
  hlinop();
  bhyd.xnfph[0][0] = bhyd.xnfph[0][1] = 3e16;
  set_frequency_point(h_alpha);
  bhyd.ahline[0] = bhyd.ahline[1] = 0.0;
  hlinop();
  EXPECT_EQ(bhyd.ahline[0], a[0]);
  EXPECT_EQ(bhyd.ahline[1], a[1]);

  // Model A, first called where every line has merged (no profile); then
  // its electrons change under the same itemp: the first profile takes the
  // field from them.
  test_support::reset_library_state();
  set_model(10000.0, {1e13, 1e13});
  set_frequency_point(ryd / 4.0 * (1.0 - 1e-5));
  hlinop();
  ASSERT_EQ(hlinop_cache.mlast[0], hydrogen_last_level(1e13));
  state.xne[0] = state.xne[1] = 1e15;
  set_frequency_point(h_alpha);
  bhyd.ahline[0] = bhyd.ahline[1] = 0.0;
  hlinop();
  EXPECT_EQ(bhyd.ahline[0], denser[0]);
  EXPECT_EQ(bhyd.ahline[1], denser[1]);
}

// The kept work starts empty: a first call with itemp 0 computes the
// model's populations and field (as a later itemp does).
TEST_F(HydrogenLines, FirstCallWithItempZeroComputesTheModel) {
  const double nu = line_frequency(2, 4) * 1.0002;
  set_model(9000.0, {1e12, 1e14});
  set_frequency_point(nu);
  hlinop();
  const depth_array want = bhyd.ahline;
  ASSERT_GT(want[0], 0.0);
  test_support::reset_library_state();
  set_model(9000.0, {1e12, 1e14});
  temp.itemp = 0;
  set_frequency_point(nu);
  hlinop();
  EXPECT_EQ(bhyd.ahline[0], want[0]);
  EXPECT_EQ(bhyd.ahline[1], want[1]);
}

// The routine: beyond the last distinct level, just below a series limit,
// the lines give way to the bound-free cross-section of the lower level at
// the limit, within 1 % of the exact hydrogenic edge cross-section (summed
// over the level's sublevels).
TEST_F(HydrogenLines, MergedContinuumIsTheEdgeCrossSection) {
  hydrogen_exact::Hydrogen h(4, 16000);
  const double a0 = 0.529177210903e-8;
  set_model(10000.0, {1e14, 1e16});
  for (int n = 1; n <= 4; ++n) {
    const double nu = ryd / (n * n) * (1.0 - 1e-5);  // upper level about 300
    set_frequency_point(nu);
    hlinop();
    const double exact = h.threshold_cross_section(n) * a0 * a0;
    for (int j = 0; j < 2; ++j) {
      const double per_atom =
          bhyd.ahline[j] / ((1.0 - freq.ehvkt[j] / bhyd.bhyd[n - 1][j]) * bolt(n, j));
      EXPECT_NEAR(per_atom / exact, 1.0, 0.01) << "n " << n << " depth " << j;
    }
  }
  // Nothing where the source adds nothing.
  set_frequency_point(1.9e15);
  for (int j = 0; j < 2; ++j) bhyd.ahline[j] = 0.0;
  hlinop();
  EXPECT_EQ(bhyd.ahline[0] + bhyd.ahline[1], 0.0);
}

}  // namespace
