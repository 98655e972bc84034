// Continuous scattering: Thomson, Rayleigh scattering by hydrogen against
// the exact polarizability and across its frequency ranges, and the held
// cross-sections of helium and molecular hydrogen.
#include "varnel7v/opacity/scattering.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "opacity_model.h"
#include "support/hydrogen_atom.h"
#include "varnel7v/opacity/hrayop_table.h"

namespace {

using namespace opacity_test;
namespace exact = test_support::hydrogen;

constexpr double thomson_exact = 6.6524587321e-25;  // cm2, CODATA 2018

TEST_F(OpacityTest, ElectronScatteringIsThomsonPerGram) {
  rhox.nrhox = 2;
  state.xne[0] = 1e14, state.rho[0] = 1e-7;
  state.xne[1] = 3e16, state.rho[1] = 2e-6;
  elecop();
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(ops.sigel[j] * state.rho[j] / state.xne[j], thomson_exact, 2e-4 * thomson_exact);
  }
}

// At 500 nm against sigma_T |R|^2, R = -omega^2 alpha(omega) with the
// polarizability from the Dalgarno-Lewis equation (omega in the Hartree of
// hydrogen's reduced mass).
TEST(HydrogenRayleigh, MatchesTheExactPolarizabilityAt500nm) {
  const double nu = constants::c_light_nm / 500.0;
  const double edge = 109737.31568160 * 2.99792458e10 / (1 + exact::electron_proton);
  const double omega = nu / edge / 2;
  const double r = -omega * omega * exact::polarizability(omega);
  EXPECT_NEAR(hydrogen_rayleigh_cross_section(nu) / (thomson_exact * r * r), 1.0, 3e-3);
}

// The ranges of the Rayleigh route, one row each: at nodes the table's
// value, at the top of each range the last interval (the index held at the
// table's length), zero in the gaps around Lyman alpha to delta and below
// the plateau, the edge value on the plateau, the table L above the edge.
TEST(HydrogenRayleigh, RangesGapsPlateauAndCaps) {
  const double t = 6.65e-25;
  // linear in the interval whose upper node is k (1-based) of a table of
  // R2 to R4, squared
  const auto in_interval = [&](const double* r, float base, float step, double step_decimal,
                               int k, double nu) {
    const double g =
        r[k - 2] + (r[k - 1] - r[k - 2]) / step_decimal * (nu - rayleigh_node(base, step, k - 1));
    return t * g * g;
  };
  struct Row {
    std::string what;
    double nu;
    double expected;  // NaN: expect NaN
    double tolerance;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double r1_node11 = rayleigh_node(0.0f, rayleigh_step1, 11);
  const double top2 = 2909924900208640.0, top3 = 3077615455830016.0, top4 = 3153240703107072.0;
  const std::vector<Row> rows = {
      {"far infrared, nu^4", 3.288051e12, t * rayleigh_r1[0] * rayleigh_r1[0] * 1e-4, 1e-12},
      {"R1 at its node 10", r1_node11, t * rayleigh_r1[9] * rayleigh_r1[9], 1e-14},
      {"R1 top: last interval", 2.4190611e15,
       t * std::pow(rayleigh_r1[72] + (rayleigh_r1[73] - rayleigh_r1[72]) / 3.288051e13 *
                                          (2.4190611e15 - rayleigh_node(0.0f, rayleigh_step1, 74)),
                    2),
       1e-12},
      {"gap at Lyman alpha", 2.466e15, 0.0, 0.0},
      {"gap just above alpha", 2.5e15, 0.0, 0.0},
      {"R2 top: last interval", top2,
       in_interval(rayleigh_r2, rayleigh_base2, rayleigh_step2, 1.644026e13, 27, top2), 1e-12},
      {"gap at Lyman beta", 2.9227e15, 0.0, 0.0},
      {"R3 at its node 12", rayleigh_node(rayleigh_base3, rayleigh_step3, 12) + 1.0,
       t * rayleigh_r3[11] * rayleigh_r3[11], 1e-4},
      {"R3 top: last interval", top3,
       in_interval(rayleigh_r3, rayleigh_base3, rayleigh_step3, 6.5761e12, 24, top3), 1e-12},
      {"gap at Lyman gamma", 3.0825e15, 0.0, 0.0},
      {"R4 at its node 5", rayleigh_node(rayleigh_base4, rayleigh_step4, 5) + 1.0,
       t * rayleigh_r4[4] * rayleigh_r4[4], 1e-4},
      {"R4 top: last interval", top4,
       in_interval(rayleigh_r4, rayleigh_base4, rayleigh_step4, 3.288051e12, 22, top4), 1e-12},
      {"gap at Lyman delta", 3.1566e15, 0.0, 0.0},
      {"gap below the plateau", 3.159e15, 0.0, 0.0},
      {"plateau bottom", 3159816834908160.0, t * 2.667783, 0.0},
      {"plateau below the edge", 3.2e15, t * 2.667783, 0.0},
      {"plateau top", 3288050868158464.0, t * 2.667783, 0.0},
      {"1.5 times the edge (L node)", 1.5 * 3.288051e15, t * 1.876527, 1e-12},
      {"50 times the edge", 50 * 3.288051e15, t * 1.00314, 1e-12},
      {"not a number", nan, nan, 0.0},
  };
  for (const Row& r : rows) {
    const double got = hydrogen_rayleigh_cross_section(r.nu);
    if (std::isnan(r.expected)) {
      EXPECT_TRUE(std::isnan(got)) << r.what;
    } else if (r.tolerance == 0.0) {
      EXPECT_EQ(got, r.expected) << r.what;
    } else {
      EXPECT_NEAR(got, r.expected, r.tolerance * r.expected) << r.what;
    }
  }
  // Between two nodes of R1 the amplitude is linear in frequency, so the
  // cross-section exceeds the true nu^4-like curve in the far infrared: at
  // 1.5 times the first node, by about a quarter.
  const double r15 = -std::pow(0.0075, 2) * 4.5;  // -omega^2 alpha(0), omega = x/2
  EXPECT_NEAR(hydrogen_rayleigh_cross_section(1.5 * 3.288051e13) / (t * r15 * r15), 1.23, 0.02);
}

// hrayop scales by the ground-state population per gram; a NaN frequency
// gives NaN, not the previous point's value.
TEST_F(OpacityTest, HrayopScalesByGroundStateHydrogenAndPassesNaN) {
  rhox.nrhox = 1;
  state.rho[0] = 2e-7;
  bhyd.xnfph[0][0] = 5e15;
  bhyd.bhyd[0][0] = 0.5;
  freq.freq = constants::c_light_nm / 600.0;
  hrayop();
  EXPECT_DOUBLE_EQ(bhyd.sigh[0], hydrogen_rayleigh_cross_section(freq.freq) * 5e15 * 2.0 * 0.5 / 2e-7);
  freq.freq = std::numeric_limits<double>::quiet_NaN();
  hrayop();
  EXPECT_TRUE(std::isnan(bhyd.sigh[0]));
}

// Above their caps the helium and H2 cross-sections hold the value there.
TEST_F(OpacityTest, HeliumAndMolecularHydrogenHoldAboveTheirCaps) {
  set_model(3);
  const auto sighe_at = [](double nu) {
    freq.freq = nu;
    heraop();
    return bhe.sighe[1];
  };
  const auto sigh2_at = [](double nu) {
    freq.freq = nu;
    h2raop();
    return bhyd.sigh2[1];
  };
  EXPECT_EQ(sighe_at(6e15), sighe_at(5.15e15));
  EXPECT_LT(sighe_at(4e15), sighe_at(5.15e15));
  EXPECT_EQ(sigh2_at(3e15), sigh2_at(2.922e15));
  EXPECT_LT(sigh2_at(2e15), sigh2_at(2.922e15));
  // Rayleigh's law far in the red: sigma ~ lambda^-4
  EXPECT_NEAR(sighe_at(3e13) / sighe_at(1.5e13), 16.0, 0.01);
  EXPECT_NEAR(sigh2_at(3e13) / sigh2_at(1.5e13), 16.0, 0.01);
}

// The H2 molecules are kept per temperature structure: a new structure with
// a new itemp is seen, the same itemp keeps them.
TEST_F(OpacityTest, MolecularHydrogenFollowsItemp) {
  set_model(3);
  freq.freq = 1e15;
  h2raop();
  const double first = bhyd.sigh2[0];
  EXPECT_GT(first, 0.0);
  set_temperature(0, 3000.0);
  h2raop();
  EXPECT_EQ(bhyd.sigh2[0], first);
  temp.itemp += 1;
  h2raop();
  EXPECT_GT(bhyd.sigh2[0], first);  // cooler: more molecules
}

}  // namespace
