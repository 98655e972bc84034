// The hydrogen continuum: the Balmer jump against the exact cross-section
// of level 2, a non-LTE case worked by hand, the infrared where only the
// continuum of high levels and the free-free remain, and departure
// coefficients that make a level's term vanish.
#include "varnel7v/opacity/hop.h"

#include <cmath>

#include "opacity_model.h"
#include "support/hydrogen_atom.h"
#include "varnel7v/opacity/hydrogenic.h"

namespace {

using namespace opacity_test;
namespace exact = test_support::hydrogen;

class Hop : public OpacityTest {
 protected:
  void SetUp() override {
    OpacityTest::SetUp();
    rhox.nrhox = 1;
    set_temperature(0, 9000.0);
    state.rho[0] = 1e-7;
    state.xne[0] = 1e14;
    bhyd.xnfph[0][0] = 1e16;
    bhyd.xnfph[1][0] = 0.0;
    temp.itemp = 1;
  }
  double at_waveno(double waveno) {
    set_frequency_point(waveno * constants::c_light);
    freq.waveno = waveno;
    hop();
    return bhyd.ahyd[0];
  }
};

// Across the Balmer edge the absorption rises by the term of level 2:
// 8 sigma_2(edge) exp(-E_2 hc/kT) (1 - exp(-h nu/kT)) N / rho, sigma_2 the
// exact cross-section at the edge.
TEST_F(Hop, BalmerJumpIsTheExactTermOfLevelTwo) {
  const double edge = 27419.659;
  const double below = at_waveno(edge * (1 - 1e-9));
  const double above = at_waveno(edge);
  const double area = exact::bohr_cm * exact::bohr_cm * (1 + exact::electron_proton) *
                      (1 + exact::electron_proton);
  const double expected = 8.0 * exact::edge_level_cross_section(2) * area *
                          std::exp(-82259.105 * temp.hckt[0]) * freq.stim[0] *
                          bhyd.xnfph[0][0] / state.rho[0];
  EXPECT_NEAR((above - below) / expected, 1.0, 1e-3);
  EXPECT_GT(above / below, 1.5);  // a Balmer jump of a hot layer
}

// In the Lyman continuum of a 5000 K layer level 1 carries the whole sum
// (the next levels' populations are 1e-10 times lower): absorption and
// emission follow b1 alone,
//   a proportional to b1 - exp(-x),  S = B (e^x - 1) / (b1 e^x - 1),
// the bound-free source function of a level with departure coefficient b1.
TEST_F(Hop, LymanContinuumFollowsTheGroundLevelDepartureCoefficient) {
  set_temperature(0, 5000.0);
  temp.itemp += 1;
  const double waveno = 120000.0;
  const double lte = at_waveno(waveno);
  const double x = waveno * temp.hckt[0];
  for (double b1 : {10.0, 0.1, 0.01}) {
    bhyd.bhyd[0][0] = b1;
    const double a = at_waveno(waveno);
    EXPECT_NEAR(a / lte, (b1 - std::exp(-x)) / (1 - std::exp(-x)), 1e-8) << b1;
    EXPECT_NEAR(bhyd.shyd[0] / freq.bnu[0] / (std::expm1(x) / (b1 * std::exp(x) - 1)), 1.0, 1e-8)
        << b1;
  }
}

// Below 487.456 cm-1 no level's edge is reached: the continuum of the high
// levels and the proton free-free alone.
TEST_F(Hop, FarInfraredHasOnlyTheHighLevelContinuumAndFreeFree) {
  bhyd.xnfph[1][0] = 1e14;
  const double waveno = 400.0;
  const double a = at_waveno(waveno);
  const double nu = freq.freq, hckt = temp.hckt[0], stim = freq.stim[0], rho = state.rho[0];
  const double continuum = 2.815e29 / nu / nu / nu / (109677.576 * hckt) *
                           (std::exp(-(109678.764 - waveno) * hckt) - std::exp(-109678.764 * hckt)) * stim *
                           bhyd.xnfph[0][0] / rho;
  const double free_free = 3.6919e8 / std::sqrt(temp.t[0]) * coulff(1, 1) / nu * state.xne[0] /
                           nu * bhyd.xnfph[1][0] / nu * stim / rho;
  EXPECT_NEAR(a, continuum + free_free, 1e-13 * a);
  EXPECT_NEAR(bhyd.shyd[0], freq.bnu[0], 1e-13 * freq.bnu[0]);
}

// A departure coefficient equal to exp(-h nu/kT) makes the level's term 0
// and its denominator 0; a zero coefficient where exp(-h nu/kT) underflows
// does the same.  The level then adds no emission: the source function
// stays finite.
TEST_F(Hop, VanishingLevelTermsLeaveTheSourceFunctionFinite) {
  at_waveno(30000.0);
  bhyd.bhyd[1][0] = freq.ehvkt[0];
  at_waveno(30000.0);
  EXPECT_TRUE(std::isfinite(bhyd.shyd[0]));
  EXPECT_GT(bhyd.shyd[0], 0.0);

  set_temperature(0, 1000.0);  // exp(-h nu/kT) underflows in the far ultraviolet
  temp.itemp += 1;
  for (int n = 0; n < 6; ++n) bhyd.bhyd[n][0] = 0.0;
  bhyd.xnfph[1][0] = 1e10;
  at_waveno(1e6);
  ASSERT_EQ(freq.ehvkt[0], 0.0);
  EXPECT_TRUE(std::isfinite(bhyd.ahyd[0]));
  EXPECT_TRUE(std::isfinite(bhyd.shyd[0]));
}

// The per-model factors follow itemp: a new temperature structure with a
// new itemp is seen.
TEST_F(Hop, NewTemperatureStructureIsSeen) {
  const double hot = at_waveno(20000.0);
  set_temperature(0, 6000.0);
  temp.itemp += 1;
  const double cool = at_waveno(20000.0);
  EXPECT_LT(cool, hot * 1e-2);
}

}  // namespace
