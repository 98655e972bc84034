// The Rosseland-mean opacity table of the hydrostatic integration: the
// reference rows and column, and the physics the generated rest must show.
#include "varnel7v/input/ktab_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using varnel7v::ktab;
using varnel7v::ktab_logp;
using varnel7v::ktab_logt;
using varnel7v::ktab_np;
using varnel7v::ktab_nt;

// Reference values, 1000 log10 kappa: log T = 3.5, 4.0 and 5.0 over all
// pressures, and log P = 4.0 over all temperatures.
constexpr int ref_t35[ktab_np] = {
    -4254, -4257, -4264, -4273, -4267, -4230, -4153, -4096, -4023, -3934,
    -3828, -3706, -3569, -3418, -3256, -3120, -2979, -2834, -2687, -2539,
    -2390, -2241, -2094, -1947, -1803, -1660, -1521, -1383, -1250, -1119};
constexpr int ref_t40[ktab_np] = {
    -525, -531, -525, -501, -440, -316, -103, 40,   207,  390,
    583,  774,  955,  1113, 1248, 1338, 1414, 1480, 1537, 1586,
    1631, 1673, 1714, 1754, 1795, 1838, 1882, 1928, 1975, 2024};
constexpr int ref_t50[ktab_np] = {
    -437, -436, -434, -433, -431, -429, -426, -424, -423, -421,
    -419, -417, -415, -412, -408, -405, -400, -395, -388, -378,
    -365, -348, -325, -295, -256, -206, -145, -66,  30,   145};
constexpr int ref_p40[ktab_nt] = {
    -2539, -2367, -2163, -1945, -1749, -1601, -1513, -1477, -1457,
    -1369, -1180, -938,  -677,  -400,  -125,  158,   456,   755,
    1052,  1334,  1586,  1909,  1912,  1689,  1414,  1178,  971,
    784,   613,   469,   367,   277,   -5,    -223,  -327,  -378};

int index_of(const auto& nodes, double value) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (std::fabs(nodes[i] - value) < 1e-9) return static_cast<int>(i);
  return -1;
}

TEST(KtabTable, ReproducesTheReferenceRowsAndColumnExactly) {
  const int t35 = index_of(ktab_logt, 3.5), t40 = index_of(ktab_logt, 4.0),
            t50 = index_of(ktab_logt, 5.0), p40 = index_of(ktab_logp, 4.0);
  ASSERT_EQ(t35, 0);
  ASSERT_EQ(t40, 20);
  ASSERT_EQ(t50, 35);
  ASSERT_EQ(p40, 19);
  for (int ip = 0; ip < ktab_np; ++ip) {
    EXPECT_EQ(ktab[ip][t35], ref_t35[ip]) << "log P " << ktab_logp[ip];
    EXPECT_EQ(ktab[ip][t40], ref_t40[ip]) << "log P " << ktab_logp[ip];
    EXPECT_EQ(ktab[ip][t50], ref_t50[ip]) << "log P " << ktab_logp[ip];
  }
  for (int it = 0; it < ktab_nt; ++it)
    EXPECT_EQ(ktab[p40][it], ref_p40[it]) << "log T " << ktab_logt[it];
  // The conversion the integration makes: 10^1.586 cm^2/g at 1e4 K, 1e4 dyn/cm^2.
  EXPECT_NEAR(std::pow(10.0, ktab[p40][t40] / 1000.0), 38.5, 0.05);
}

TEST(KtabTable, GridFollowsItsSpacingRules) {
  for (int it = 0; it < ktab_nt; ++it) {
    const double expected = it <= 20 ? 3.5 + 0.025 * it
                          : it <= 30 ? 4.05 + 0.05 * (it - 21)
                                     : 4.6 + 0.1 * (it - 31);
    EXPECT_NEAR(ktab_logt[it], expected, 1e-12) << it;
  }
  for (int ip = 0; ip < ktab_np; ++ip) {
    const double expected = ip <= 6    ? -2.0 + 0.5 * ip
                            : ip <= 14 ? 1.25 + 0.25 * (ip - 7)
                                       : 3.2 + 0.2 * (ip - 15);
    EXPECT_NEAR(ktab_logp[ip], expected, 1e-12) << ip;
  }
}

TEST(KtabTable, ValuesStayWithinTheReferenceRange) {
  for (int ip = 0; ip < ktab_np; ++ip)
    for (int it = 0; it < ktab_nt; ++it) {
      EXPECT_GE(ktab[ip][it], -4273);
      EXPECT_LE(ktab[ip][it], 3159);
    }
}

// Hot, thin gas: hydrogen and helium are fully ionized and Thomson scattering
// sets a floor, kappa_es = sigma_T n_e / rho, from which the Rosseland mean of
// scattering plus absorption can only rise a little.
TEST(KtabTable, HotThinGasSitsJustAboveTheElectronScatteringFloor) {
  constexpr double sigma_t = 6.6524587e-25, amu = 1.66053907e-24;
  // Electrons and mass per nucleus of 0.911 H + 0.089 He (number fractions)
  // and the metals (about 2 % of the mass).
  const double electrons = 0.911 + 2.0 * 0.089;
  const double mass = (0.911 * 1.008 + 0.089 * 4.003) * 1.02 * amu;
  const double floor = 1000.0 * std::log10(sigma_t * electrons / mass);
  for (int it = 0; it < ktab_nt; ++it) {
    if (ktab_logt[it] < 4.59) continue;
    for (int ip = 0; ip < ktab_np && ktab_logp[ip] <= 0.0; ++ip) {
      EXPECT_GE(ktab[ip][it], floor - 5.0) << ktab_logt[it] << " " << ktab_logp[ip];
      EXPECT_LE(ktab[ip][it], floor + 60.0) << ktab_logt[it] << " " << ktab_logp[ip];
    }
  }
}

// Dense gas: every absorber (H- and hydrogen bound-free and free-free) grows
// per gram with density, so kappa rises with pressure at every temperature.
TEST(KtabTable, OpacityRisesWithPressureInDenseGas) {
  for (int it = 0; it < ktab_nt; ++it)
    for (int ip = 0; ip + 1 < ktab_np; ++ip) {
      if (ktab_logp[ip] < 2.0) continue;
      EXPECT_GT(ktab[ip + 1][it], ktab[ip][it])
          << "log T " << ktab_logt[it] << " log P " << ktab_logp[ip];
    }
}

// At high pressure the opacity peaks where hydrogen ionizes, near 1e4 K, and
// the peak moves to higher temperature as the pressure rises.
TEST(KtabTable, HydrogenIonizationPeakMovesHotterWithPressure) {
  double previous = 0.0;
  for (int ip = 0; ip < ktab_np; ++ip) {
    if (ktab_logp[ip] < 3.0) continue;
    int peak = 0;
    for (int it = 1; it < ktab_nt; ++it)
      if (ktab[ip][it] > ktab[ip][peak]) peak = it;
    EXPECT_GE(ktab_logt[peak], 3.95) << "log P " << ktab_logp[ip];
    EXPECT_LE(ktab_logt[peak], 4.3) << "log P " << ktab_logp[ip];
    EXPECT_GE(ktab_logt[peak], previous) << "log P " << ktab_logp[ip];
    previous = ktab_logt[peak];
  }
}

}  // namespace
