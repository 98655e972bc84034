// H- and H2+ absorption: H- against an evaluation from the published data,
// its parts beyond the photodetachment threshold and without hydrogen, its
// non-LTE source function, linter, and H2+.
#include "varnel7v/opacity/hminop.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "opacity_model.h"

namespace {

using namespace opacity_test;

class Hminop : public OpacityTest {
 protected:
  // One layer at temperature t with electron pressure pe and nh neutral
  // hydrogen atoms (all in the ground state).
  void layer(double t, double pe, double nh) {
    rhox.nrhox = 1;
    set_temperature(0, t);
    state.xne[0] = pe / temp.tk[0];
    state.rho[0] = 1e-7;
    bhyd.xnfph[0][0] = nh / 2.0;
    temp.itemp += 1;
  }
  double per_atom() const { return bhyd.ahmin[0] * state.rho[0] / (2.0 * bhyd.xnfph[0][0]); }
};

// 500 nm, 6400 K, Pe = 30 dyn cm-2.  Bound-free: Wishart's (1979)
// cross-section at 5000 A, 29.23e-18 cm2, times n(H-)/n(H) from the Saha
// equation (electron affinity 0.754195 eV, g(H-) = 1, g(H) = 2, CODATA 2018
// constants), times 1 - exp(-h nu/kT).  Free-free: John's (1988) fit,
// eq. 6 and table 3 (lambda >= 0.3645 um).
TEST_F(Hminop, AbsorptionPerHydrogenAtomMatchesThePublishedCrossSections) {
  const double t = 6400.0, pe = 30.0, lambda_um = 0.5;
  layer(t, pe, 1e16);
  set_frequency_point(constants::c_light_nm / 500.0);
  hminop();

  const double h = 6.62607015e-27, k = 1.380649e-16, me = 9.1093837015e-28, c = 2.99792458e10;
  const double kt = k * t;
  const double saha = 0.25 * std::pow(h * h / (2 * 3.141592653589793 * me * kt), 1.5) *
                      std::exp(0.754195 * 1.602176634e-12 / kt);
  const double stim = -std::expm1(-h * c / (lambda_um * 1e-4) / kt);
  const double bound_free = 29.23e-18 * saha * (pe / kt) * stim;
  const double john[5][7] = {{2, 2483.346, 285.827, -2054.291, 2827.776, -1341.537, 208.952},
                             {3, -3449.889, -1158.382, 8746.523, -11485.632, 5303.609, -812.939},
                             {4, 2200.040, 2427.719, -13651.105, 16755.524, -7510.494, 1132.738},
                             {5, -696.271, -1841.400, 8624.970, -10051.530, 4400.067, -655.020},
                             {6, 88.283, 444.517, -1863.864, 2095.288, -901.788, 132.985}};
  const double theta = 5040.0 / t, l = lambda_um;
  double sum = 0.0;
  for (const auto& r : john)
    sum += std::pow(theta, (r[0] + 1) / 2) *
           (r[1] * l * l + r[2] + r[3] / l + r[4] / (l * l) + r[5] / (l * l * l) +
            r[6] / (l * l * l * l));
  const double free_free = 1e-29 * sum * pe;
  EXPECT_NEAR(per_atom() / (bound_free + free_free), 1.0, 0.015);
  EXPECT_NEAR(bhyd.shmin[0], freq.bnu[0], 1e-13 * freq.bnu[0]);
}

// Beyond the photodetachment threshold only the free-free part remains,
// which is in thermal equilibrium: shmin = bnu whatever bmin says.
TEST_F(Hminop, BeyondTheThresholdOnlyFreeFree) {
  layer(5000.0, 10.0, 1e16);
  set_frequency_point(1.82365e14);
  bhyd.bmin[0] = 5.0;
  temp.itemp += 1;
  hminop();
  const double ff_only = bhyd.ahmin[0];
  EXPECT_GT(ff_only, 0.0);
  EXPECT_EQ(bhyd.shmin[0], freq.bnu[0]);
  // just inside the threshold the bound-free part adds
  set_frequency_point(1.83e14);
  hminop();
  EXPECT_GT(bhyd.ahmin[0], ff_only);
}

// The bound-free absorption is b n*(H-) sigma (1 - exp(-x)/b) = n* sigma
// (b - exp(-x)): linear in bmin.  Its source function is
// B (e^x - 1) / (b e^x - 1); the free-free part's is B.
TEST_F(Hminop, NonLteBoundFreePartFollowsBmin) {
  layer(6000.0, 30.0, 1e16);
  set_frequency_point(constants::c_light_nm / 800.0);
  double a[3];
  for (int b = 1; b <= 3; ++b) {
    bhyd.bmin[0] = b;
    temp.itemp += 1;
    hminop();
    a[b - 1] = bhyd.ahmin[0];
  }
  const double per_b = a[1] - a[0];
  EXPECT_NEAR(a[2] - a[1], per_b, 1e-12 * a[2]);
  const double e = freq.ehvkt[0], x = freq.freq * temp.hkt[0];
  const double ff = a[0] - per_b * (1 - e);
  const double bf = per_b * (3 - e);
  const double s_bf = freq.bnu[0] * std::expm1(x) / (3 * std::exp(x) - 1);
  EXPECT_NEAR(bhyd.shmin[0] / ((bf * s_bf + ff * freq.bnu[0]) / (bf + ff)), 1.0, 1e-12);
  EXPECT_LT(bhyd.shmin[0], freq.bnu[0]);  // an overpopulated absorber emits less per absorption
}

// Without neutral hydrogen, without electrons or with bmin = 0 there is no
// H- absorption of that kind; where none is left the source function is
// the Planck function, and nothing is NaN.
TEST_F(Hminop, NoHydrogenNoElectronsOrNoIonsGiveNoNaN) {
  struct Case {
    std::string what;
    std::function<void()> set;
    bool absorbs;  // free-free is left
  };
  const std::vector<Case> cases = {
      {"no neutral hydrogen", [] { bhyd.xnfph[0][0] = 0.0; }, false},
      {"neutral hydrogen departure coefficient 0", [] { bhyd.bhyd[0][0] = 0.0; }, false},
      {"no electrons", [] { state.xne[0] = 0.0; }, false},
      {"bmin 0", [] { bhyd.bmin[0] = 0.0; }, true},
      {"bmin equal to exp(-h nu/kT)", [] { bhyd.bmin[0] = freq.ehvkt[0]; }, true},
  };
  for (const Case& c : cases) {
    test_support::reset_library_state();
    layer(5000.0, 10.0, 1e16);
    set_frequency_point(constants::c_light_nm / 700.0);
    c.set();
    hminop();
    EXPECT_TRUE(std::isfinite(bhyd.ahmin[0])) << c.what;
    EXPECT_TRUE(std::isfinite(bhyd.shmin[0])) << c.what;
    if (c.absorbs) {
      EXPECT_GT(bhyd.ahmin[0], 0.0) << c.what;
    } else {
      EXPECT_EQ(bhyd.ahmin[0], 0.0) << c.what;
      EXPECT_EQ(bhyd.shmin[0], freq.bnu[0]) << c.what;
    }
  }
}

// The free-free table ends at theta = 0.5 (10080 K); hotter layers take the
// line through the first two theta nodes of ff kT (per unit electron
// density).  In this table ff kT rises slowly with theta at every
// wavelength, so the line falls towards high temperatures but stays
// positive (at 182.3 nm it ends at 84 % of its 10080 K value).
TEST_F(Hminop, FreeFreeExtrapolatedBeyondTheHottestNode) {
  set_frequency_point(constants::c_light_nm / 182.268);  // the first wavelength node
  const double k = 5040.0 * 1.380658e-16;
  const double at05 = hminus_ff[0][0] / 0.5 * k, at06 = hminus_ff[1][0] / 0.6 * k;
  for (double t : {20000.0, 100000.0, 1e7}) {
    layer(t, 100.0, 1e10);
    bhyd.bmin[0] = 0.0;  // no H- ions: free-free alone
    hminop();
    const double theta = 5040.0 / t;
    const double fft = at05 + (at06 - at05) / 0.1 * (theta - 0.5);
    const double expected =
        fft * bhyd.xnfph[0][0] * 2.0 * state.xne[0] / state.rho[0] * 1e-26;
    EXPECT_NEAR(bhyd.ahmin[0], expected, 1e-6 * expected) << t;
    EXPECT_GT(bhyd.ahmin[0], 0.0) << t;
  }
}

TEST(Linter, PiecewiseLinearWithLinearEnds) {
  const std::vector<double> x = {1.0, 2.0, 4.0}, y = {10.0, 20.0, 0.0};
  const std::vector<double> at = {0.0, 1.5, 2.0, 3.0, 4.0, 6.0};
  std::vector<double> out(at.size());
  linter(x, y, 3, at, out, static_cast<int>(at.size()));
  const std::vector<double> expected = {0.0, 15.0, 20.0, 10.0, 0.0, -20.0};
  for (std::size_t k = 0; k < at.size(); ++k) EXPECT_DOUBLE_EQ(out[k], expected[k]) << at[k];
  // two points: one line everywhere
  std::vector<double> one(1);
  linter(std::vector<double>{0.0, 1.0}, std::vector<double>{1.0, 3.0}, 2,
         std::vector<double>{-2.0}, one, 1);
  EXPECT_DOUBLE_EQ(one[0], -3.0);
  EXPECT_EXIT(linter(x, y, 1, at, out, 1), ::testing::ExitedWithCode(1),
              "linter: old table length 1 is below 2");
  EXPECT_EXIT(linter(x, y, 4, at, out, 1), ::testing::ExitedWithCode(1),
              "linter: old table length 4 exceeds the array size 3");
}

TEST_F(Hminop, H2PlusFollowsItsFitsAndStopsAtTheLymanEdge) {
  layer(6000.0, 10.0, 1e16);
  bhyd.xnfph[1][0] = 1e12;
  set_frequency_point(constants::c_light_nm / 200.0);
  h2plop();
  const double lg = freq.freqlg, f15 = freq.freq / 1e15;
  const double fr = (((0.39207 - 0.0031672 * lg) * lg - 18.2496) * lg + 377.97) * lg - 3023.3;
  const double es =
      ((((0.1224 - 0.01351 * f15) * f15 - 0.423) * f15 + 1.028) * f15 - 2.409) * f15 - 0.007342;
  const double expected = 2.0 * std::exp(-es / temp.tkev[0] + fr) * bhyd.xnfph[0][0] *
                          bhyd.xnfph[1][0] / state.rho[0] * freq.stim[0];
  EXPECT_NEAR(bhyd.ah2p[0], expected, 1e-12 * expected);
  bhyd.ah2p[0] = 0.0;
  set_frequency_point(3.2881e15);
  h2plop();
  EXPECT_EQ(bhyd.ah2p[0], 0.0);
}

}  // namespace
