// The helium continuum: what remains below the first edges, the two levels
// that share an edge, the He II ground-level departure coefficient, and
// vanishing level terms.
#include "varnel7v/opacity/helium.h"

#include <cmath>

#include "opacity_model.h"
#include "varnel7v/opacity/hydrogenic.h"

namespace {

using namespace opacity_test;

class Helium : public OpacityTest {
 protected:
  void SetUp() override {
    OpacityTest::SetUp();
    rhox.nrhox = 1;
    set_layer(0, 20000.0, 1e15, 1e14, 1e15);
    temp.itemp = 1;
  }
  void at_waveno(double waveno) {
    set_frequency_point(waveno * constants::c_light);
    freq.waveno = waveno;
  }
  // Kramers' continuum above the tabulated levels (the seed of the sums):
  // z4 freq3 / (R hckt) (exp(-max(low, ionization - waveno) hckt)
  // - exp(-ionization hckt)) stim.
  double continuum(double z4, double rydberg, double low, double ionization) const {
    const double nu = freq.freq, hckt = temp.hckt[0];
    return z4 * 2.815e29 / nu / nu / nu / (rydberg * hckt) *
           (std::exp(-std::max(low, ionization - freq.waveno) * hckt) -
            std::exp(-ionization * hckt)) *
           freq.stim[0];
  }
  double free_free(double coefficient, int charge, double ions) const {
    const double nu = freq.freq;
    return coefficient / std::sqrt(temp.t[0]) * coulff(1, charge) / nu * state.xne[0] / nu *
           ions / nu * freq.stim[0] / state.rho[0];
  }
};

TEST_F(Helium, BelowTheFirstEdgesOnlyTheContinuumAndFreeFree) {
  at_waveno(4000.0);
  he1op();
  const double he1 = continuum(2.0, 109722.267, 195262.919, 198310.76) * bhe.xnfphe[0][0] /
                         state.rho[0] +
                     free_free(3.6919e8, 1, bhe.xnfhe[1][0]);
  EXPECT_NEAR(bhe.ahe1[0], he1, 1e-13 * he1);
  EXPECT_NEAR(bhe.she1[0], freq.bnu[0], 1e-13 * freq.bnu[0]);
  at_waveno(5000.0);
  he2op();
  const double he2 = continuum(16.0, 438889.068, 434519.959, 438908.85) * bhe.xnfphe[1][0] /
                         state.rho[0] +
                     free_free(1476760064.0, 2, bhe.xnfphe[2][0]);
  EXPECT_NEAR(bhe.ahe2[0], he2, 1e-13 * he2);
}

// Levels 27 and 28 (n = 5, weights 27 and 9) share the edge 4388.26 cm-1:
// at it both are added, just below neither.
TEST_F(Helium, LevelsSharingAnEdgeAreAddedTogether) {
  at_waveno(4388.26 - 1e-6);
  he1op();
  const double below = bhe.ahe1[0];
  at_waveno(4388.26);
  he1op();
  const double nu = freq.freq;
  const double both = 2.815e29 / nu / nu / nu / 3125.0 * (9.0 + 27.0) *
                      std::exp(-193922.5 * temp.hckt[0]) * freq.stim[0] * bhe.xnfphe[0][0] /
                      state.rho[0];
  EXPECT_NEAR(bhe.ahe1[0] - below, both, 1e-6 * both);
}

// The He I levels ionize to the He II ground level.  With its departure
// coefficient b (the He I levels in LTE), in a cool layer whose He I
// absorption comes from the levels (the continuum of the levels above n = 5
// and the free-free are 1e-4 of it or less), the absorption scales as
// (1 - b e^-x) / (1 - e^-x) and the source function is B (e^x - 1) /
// (e^x / b - 1).
TEST_F(Helium, HeliumTwoGroundLevelWeightsTheStimulatedEmission) {
  set_layer(0, 5000.0, 1e15, 1e14, 1e15);
  temp.itemp += 1;
  state.xne[0] = 0.0;  // no free-free
  at_waveno(40000.0);
  he1op();
  const double lte = bhe.ahe1[0];
  const double x = freq.freq * temp.hkt[0], e = std::exp(-x);
  for (double b : {2.0, 0.5}) {
    bhe.bhe2[0][0] = b;
    he1op();
    EXPECT_NEAR(bhe.ahe1[0] / lte, (1 - b * e) / (1 - e), 1e-3) << b;
    EXPECT_NEAR(bhe.she1[0] / freq.bnu[0], std::expm1(x) / (std::exp(x) / b - 1.0), 1e-3) << b;
  }
}

// Departure coefficients that make a level's term vanish together with its
// denominator leave the source functions finite.
TEST_F(Helium, VanishingLevelTermsLeaveTheSourceFunctionsFinite) {
  at_waveno(500000.0);
  for (int k = 0; k < 29; ++k) bhe.bhe1[k][0] = freq.ehvkt[0];  // b_k = b_ion e^-x, b_ion = 1
  for (int k = 0; k < 6; ++k) bhe.bhe2[k][0] = freq.ehvkt[0];
  he1op();
  he2op();
  EXPECT_TRUE(std::isfinite(bhe.she1[0]));
  EXPECT_TRUE(std::isfinite(bhe.she2[0]));
  // zero coefficients everywhere (and no He III): nothing but zeros, the
  // Planck function as source function
  for (int k = 0; k < 29; ++k) bhe.bhe1[k][0] = 0.0;
  for (int k = 0; k < 6; ++k) bhe.bhe2[k][0] = 0.0;
  bhe.xnfphe[2][0] = 0.0;
  bhe.xnfhe[1][0] = 0.0;
  he1op();
  EXPECT_TRUE(std::isfinite(bhe.ahe1[0]));
  EXPECT_TRUE(std::isfinite(bhe.she1[0]));
}

TEST_F(Helium, HeliumMinusFreeFreeHasNoStimulatedEmission) {
  at_waveno(5000.0);
  hemiop();
  const double nu = freq.freq, t = temp.t[0];
  const double a = (7.039e30 / nu - 5.216e14) / nu + 0.3397;
  const double b = (8.135e34 / nu + 1.067e19) / nu - 4116.0;
  const double c = (-8.724e22 - 5.659e37 / nu) / nu + 5.081e8;
  const double expected =
      (a * t + b + c / t) / 1e15 * state.xne[0] / 1e15 * bhe.xnfphe[0][0] / 1e15 / state.rho[0];
  EXPECT_DOUBLE_EQ(bhe.ahemin[0], expected);
  EXPECT_GT(expected, 0.0);
}

}  // namespace
