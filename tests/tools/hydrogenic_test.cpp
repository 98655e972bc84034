// The exact hydrogenic photoionization cross-sections of the table
// generator (Burgess's recursion) against direct numerical integration of
// the dipole integrals and against Stobbe's closed form for 1s.
#include "opacity_physics/hydrogenic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/hydrogen_atom.h"

namespace {

namespace exact = test_support::hydrogen;
using opacity_physics::level_cross_section;
using opacity_physics::sublevel_cross_sections;

TEST(HydrogenicCrossSections, RecursionMatchesNumericalDipoleIntegrals) {
  for (int n = 1; n <= 3; ++n) {
    for (double kappa2 : {0.25, 1.0, 4.0}) {
      const std::vector<double> sigma = sublevel_cross_sections(n, kappa2);
      for (int l = 0; l < n; ++l) {
        const double numeric = exact::sublevel_cross_section(n, l, kappa2);
        EXPECT_NEAR(sigma[l] / numeric, 1.0, 2e-5) << "n " << n << " l " << l << " kappa2 " << kappa2;
      }
    }
  }
}

TEST(HydrogenicCrossSections, RecursionMatchesZeroEnergyCoulombFunctionsAtTheEdge) {
  for (int n = 1; n <= 4; ++n) {
    const std::vector<double> sigma = sublevel_cross_sections(n, 0.0);
    for (int l = 0; l < n; ++l)
      EXPECT_NEAR(sigma[l] / exact::edge_sublevel_cross_section(n, l), 1.0, 1e-7)
          << "n " << n << " l " << l;
  }
}

TEST(HydrogenicCrossSections, GroundStateFollowsStobbesClosedForm) {
  for (double kappa2 : {0.0, 1e-3, 0.1, 1.0, 10.0, 100.0, 1e4}) {
    EXPECT_NEAR(sublevel_cross_sections(1, kappa2)[0] / exact::ground_state_cross_section(kappa2),
                1.0, 1e-12)
        << kappa2;
  }
  // 6.30e-18 cm^2 at the edge.
  EXPECT_NEAR(sublevel_cross_sections(1, 0.0)[0] * exact::bohr_cm * exact::bohr_cm, 6.304e-18,
              0.001e-18);
}

TEST(HydrogenicCrossSections, LevelMeanWeightsSublevelsBy2lPlus1) {
  const std::vector<double> s = sublevel_cross_sections(3, 0.5);
  EXPECT_DOUBLE_EQ(level_cross_section(3, 0.5), (s[0] + 3 * s[1] + 5 * s[2]) / 9);
}

// At the edge of a high level the ratio to Kramers' cross-section
// 64 pi / (3 sqrt(3)) alpha n a0^2, the bound-free Gaunt factor, follows the
// asymptotic form of Menzel & Pekeris, 1 - 0.1728 n^(-2/3).
TEST(HydrogenicCrossSections, HighLevelsFollowTheAsymptoticGauntFactorAtTheEdge) {
  const double kramers = 64.0 * exact::pi / (3.0 * std::sqrt(3.0)) * exact::alpha_fs;
  for (int n : {10, 15, 40}) {
    const double gaunt = level_cross_section(n, 0.0) / (kramers * n);
    EXPECT_NEAR(gaunt, 1.0 - 0.1728 * std::pow(n, -2.0 / 3.0), 0.003) << n;
  }
}

}  // namespace
