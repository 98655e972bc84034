// The geometric height against exact integrals of 1/rho over the column
// mass, and the turbulence law.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/library_state.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/high.h"
#include "varnel7v/iteration/turb.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/height.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace {

using namespace varnel7v;

class Height : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    rhox.nrhox = 72;
    for (int j = 0; j < 72; ++j) rhox.rhox[j] = 2e-4 * std::pow(10.0, 0.1 * j);
  }
};

// dz = drhox / rho: constant density gives a linear height (km).
TEST_F(Height, ConstantDensity) {
  const double rho = 3e-7;
  for (int j = 0; j < rhox.nrhox; ++j) state.rho[j] = rho;
  high();
  EXPECT_EQ(height.height[0], 0.0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double exact = (rhox.rhox[j] - rhox.rhox[0]) / rho / 1e5;
    EXPECT_NEAR(height.height[j], exact, 1e-12 * exact) << j;
    EXPECT_EQ(abtot.abtot[j], 1e-5 / rho) << j;  // the integrand is left there
  }
}

// An isothermal atmosphere in hydrostatic equilibrium: rho = rhox / H with
// the scale height H, so each interval adds H ln(rhox(j) / rhox(j-1)).  The
// integrator takes the first three intervals and the last as chords (the
// trapezoidal rule, 0.9 per cent high on 1/rhox at ten points per decade)
// and the others from parabolas, within 5e-4 of the logarithm here.
TEST_F(Height, IsothermalAtmosphere) {
  const double scale_height = 1.5e7;  // cm
  for (int j = 0; j < rhox.nrhox; ++j) state.rho[j] = rhox.rhox[j] / scale_height;
  high();
  EXPECT_EQ(height.height[0], 0.0);
  const int n = rhox.nrhox;
  for (int j = 1; j < n; ++j) {
    const double step = height.height[j] - height.height[j - 1];
    const double x0 = rhox.rhox[j - 1], x1 = rhox.rhox[j];
    if (j <= 3 || j == n - 1) {
      const double chord = 0.5 * (1.0 / x0 + 1.0 / x1) * (x1 - x0) * scale_height / 1e5;
      EXPECT_NEAR(step, chord, 1e-12 * chord) << j;
    } else {
      const double exact = scale_height * std::log(x1 / x0) / 1e5;
      EXPECT_NEAR(step, exact, 5e-4 * exact) << j;
    }
  }
}

class Turbulence : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    rhox.nrhox = 4;
    for (int j = 0; j < 4; ++j) {
      state.rho[j] = 1e-8 * std::pow(10.0, j);
      conv.velsnd[j] = 7e5 + 1e5 * j;
    }
    // The sound speeds are this iteration's.
    temp.itemp = 3;
    convec_cache = {true, 3};
  }
};

TEST_F(Turbulence, LawInKilometresPerSecond) {
  struct Case {
    const char* name;
    double trbfdg, trbpow, trbsnd, trbcon;
    double (*vturb)(int j);  // cm/s
  };
  const Case cases[] = {
      {"constant", 0.0, 0.0, 0.0, 2.0, [](int) { return 2e5; }},
      {"sound speed", 0.0, 0.0, 1.0, 0.0, [](int j) { return conv.velsnd[j]; }},
      {"power of the density", 3.0, 0.25, 0.0, 0.0,
       [](int j) { return 3.0 * std::pow(state.rho[j], 0.25) * 1e5; }},
      {"all three", 1.0, 0.5, 0.5, 1.0,
       [](int j) { return (std::sqrt(state.rho[j]) + 0.5 * conv.velsnd[j] / 1e5 + 1.0) * 1e5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    turbpr.trbfdg = c.trbfdg;
    turbpr.trbpow = c.trbpow;
    turbpr.trbsnd = c.trbsnd;
    turbpr.trbcon = c.trbcon;
    turb();
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double v = c.vturb(j);
      EXPECT_NEAR(turbpr.vturb[j], v, 1e-14 * v) << j;
      EXPECT_NEAR(turbpr.pturb[j], 0.5 * state.rho[j] * v * v, 1e-13 * state.rho[j] * v * v) << j;
    }
  }
}

// Sound speeds left from another iteration (or work values of the deck
// reader) are not used: without convection in this iteration the law's
// sound-speed term is 0.
TEST_F(Turbulence, SoundSpeedOnlyFromThisIterationsConvection) {
  temp.itemp = 6;
  turbpr.trbsnd = 1.0;
  turbpr.trbcon = 1.0;
  turb();
  for (int j = 0; j < rhox.nrhox; ++j) EXPECT_EQ(turbpr.vturb[j], 1e5) << j;
}

// Where convection found a negative heat capacity the sound speed is no
// number (or infinite): a law without a sound-speed term stays a number
// there.  Where the sound speed is a number, the law gives what it gave
// with the term's zero product in the sum, bit for bit.
TEST_F(Turbulence, SoundSpeedThatIsNoNumberCountsOnlyWhenAskedFor) {
  conv.velsnd[0] = std::nan("");
  conv.velsnd[1] = -std::nan("");
  conv.velsnd[2] = std::numeric_limits<double>::infinity();
  turbpr.trbfdg = 3.0;
  turbpr.trbpow = 0.25;
  turbpr.trbcon = 2.0;
  turb();
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double rho = state.rho[j];
    const double v = (3.0 * std::pow(rho, 0.25) + 2.0) * 1e5;
    EXPECT_NEAR(turbpr.vturb[j], v, 1e-14 * v) << j;
    EXPECT_NEAR(turbpr.pturb[j], 0.5 * rho * v * v, 1e-13 * rho * v * v) << j;
  }
  const double with_zero_product =
      (3.0 * std::pow(state.rho[3], 0.25) + 0.0 * conv.velsnd[3] / 1e5 + 2.0) *
      1e5;
  EXPECT_EQ(turbpr.vturb[3], with_zero_product);
}

}  // namespace
