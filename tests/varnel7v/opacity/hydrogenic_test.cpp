// Hydrogen-like cross-sections and Gaunt factors: xkarsas against exact
// hydrogenic values, the routes and edges of its tables, coulff's
// interpolation and its indexes, coulx, and the refused indexes.
#include "varnel7v/opacity/hydrogenic.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "opacity_model.h"
#include "support/hydrogen_atom.h"
#include "varnel7v/opacity/coulff_table.h"
#include "varnel7v/opacity/xkarsas_table.h"

namespace {

using namespace opacity_test;
namespace exact = test_support::hydrogen;

// Exact cross-sections with the reduced mass of hydrogen: frequencies in
// units of R_H c, areas a0^2 (1 + m_e/m_p)^2.
const double edge_hz = 109737.31568160 * 2.99792458e10 / (1 + exact::electron_proton);
const double area = exact::bohr_cm * exact::bohr_cm * (1 + exact::electron_proton) *
                    (1 + exact::electron_proton);

TEST(Xkarsas, ThresholdsOfLevelsOneToThreeAreExact) {
  for (int n = 1; n <= 3; ++n) {
    // just above the edge of the table (its first level's edge lies 2e-6
    // above the exact one)
    const double nu = edge_hz / (n * n) * (1 + 3e-6);
    EXPECT_NEAR(xkarsas(nu, 1.0, n, n) / (exact::edge_level_cross_section(n) * area), 1.0, 1e-3)
        << "n " << n;
  }
}

// 1s in closed form: at the table's points and between them up to 1 Rydberg
// above the edge within 0.1 %.  (Far above the edge the log-log
// interpolation between the sparser points is good to 0.6 %.)
TEST(Xkarsas, GroundStateMatchesTheClosedForm) {
  std::vector<double> energies;
  for (float e : ekarsas) energies.push_back(e);
  for (double e = 1e-4; e <= 1.0; e *= 1.37) energies.push_back(e);
  for (double kappa2 : energies) {
    const double nu = (1 + kappa2) * edge_hz * (kappa2 == 0 ? 1 + 3e-6 : 1.0);
    EXPECT_NEAR(xkarsas(nu, 1.0, 1, 1) / (exact::ground_state_cross_section(kappa2) * area), 1.0,
                1e-3)
        << kappa2;
  }
}

// The routes through the tables.
TEST(Xkarsas, EdgesRoutesAndScaling) {
  // exactly at a level's tabulated edge: the last point, 10^y(29)
  const float edge3 = freqn[2][karsas_points - 1];
  const double at_edge = std::pow(10.0, static_cast<double>(edge3));
  EXPECT_NEAR(xkarsas(at_edge, 1.0, 3, 3), std::pow(10.0, static_cast<double>(xn[2][karsas_points - 1])),
              1e-5 * xkarsas(at_edge, 1.0, 3, 3));  // binary32 exponential
  EXPECT_EQ(xkarsas(at_edge * 0.999, 1.0, 3, 3), 0.0);
  // sublevels (l < n <= 6) read xl, whole levels xn; l >= n is the whole level
  const double nu = edge_hz / 4 * 1.3;
  EXPECT_NEAR((xkarsas(nu, 1.0, 2, 0) + 3 * xkarsas(nu, 1.0, 2, 1)) / 4, xkarsas(nu, 1.0, 2, 2),
              2e-3 * xkarsas(nu, 1.0, 2, 2));
  EXPECT_EQ(xkarsas(nu, 1.0, 2, 5), xkarsas(nu, 1.0, 2, 2));
  EXPECT_NE(xkarsas(nu, 1.0, 2, 1), xkarsas(nu, 1.0, 2, 2));
  // level 7 with l < n is still a whole level (no sublevel table)
  EXPECT_EQ(xkarsas(edge_hz, 1.0, 7, 3), xkarsas(edge_hz, 1.0, 7, 7));
  // charge: the hydrogen value at freq / zeff2, divided by zeff2
  EXPECT_DOUBLE_EQ(xkarsas(4 * nu, 4.0, 2, 2), xkarsas(nu, 1.0, 2, 2) / 4);
  // n = 20: level 20's frequencies with level 15's cross-sections at the
  // same photoelectron energy (at a point of the table)
  const int i = 20;
  const double nu20 = (static_cast<double>(ekarsas[i]) + 1.0 / 400.0) * 109677.58 * 2.9979247e10;
  EXPECT_NEAR(xkarsas(nu20, 1.0, 20, 20), std::pow(10.0, static_cast<double>(xn[14][i])),
              1e-5 * std::pow(10.0, static_cast<double>(xn[14][i])));
  EXPECT_EQ(xkarsas(109677.58 * 2.9979247e10 / 400.0 * 0.999, 1.0, 20, 20), 0.0);
  EXPECT_TRUE(std::isnan(xkarsas(std::numeric_limits<double>::quiet_NaN(), 1.0, 2, 2)));
}

class Coulff : public OpacityTest {
 protected:
  void SetUp() override {
    OpacityTest::SetUp();
    rhox.nrhox = 1;
  }
  // tlog and freqlg for the nodes igam, ihvkt (charge 1), plus offsets p, q.
  void at(double igam, double ihvkt) {
    temp.tlog[0] = (10.39638 - (igam - 7.0)) * 1.15129;
    freq.freqlg = (ihvkt - 9.0 + 20.63764) * 1.15129 + temp.tlog[0];
  }
};

TEST_F(Coulff, InterpolatesBilinearlyAndExtrapolatesBeyondTheTable) {
  at(4, 6);
  EXPECT_NEAR(coulff(1, 1), coulff_a[3][5], 1e-12);
  at(4.25, 6.5);
  const double inside = 0.75 * (0.5 * coulff_a[3][5] + 0.5 * coulff_a[3][6]) +
                        0.25 * (0.5 * coulff_a[4][5] + 0.5 * coulff_a[4][6]);
  EXPECT_NEAR(coulff(1, 1), inside, 1e-12);
  // a very hot layer: below the first node, p < 0 extrapolates the first interval
  at(0.5, 6);
  EXPECT_NEAR(coulff(1, 1), 1.5 * coulff_a[0][5] - 0.5 * coulff_a[1][5], 1e-12);
  // beyond the last frequency node, the last interval
  at(4, 13);
  EXPECT_NEAR(coulff(1, 1), -coulff_a[3][10] + 2 * coulff_a[3][11], 1e-12);
  // charge 2 is 1.20412 in gamlog above charge 1
  at(4, 6);
  const double charge1 = coulff(1, 1);
  temp.tlog[0] += 1.20412 * 1.15129;
  freq.freqlg += 1.20412 * 1.15129;
  EXPECT_NEAR(coulff(1, 2), charge1, 1e-9);
}

// T <= 0 and a frequency of 0 make the table indexes from NaN or infinite
// values: defined (clamped), and the result is not a number or infinite.
TEST_F(Coulff, UndefinedTemperatureOrFrequencyGivesNoValidResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double tlog : {nan, -inf, inf}) {
    for (double freqlg : {nan, -inf, 30.0}) {
      temp.tlog[0] = tlog;
      freq.freqlg = freqlg;
      EXPECT_FALSE(std::isfinite(coulff(1, 1))) << tlog << " " << freqlg;
    }
  }
  temp.tlog[0] = std::log(6000.0);
  freq.freqlg = -inf;
  EXPECT_FALSE(std::isfinite(coulff(1, 1)));
}

TEST(Coulx, KramersTimesTheGauntFitAboveTheEdge) {
  const double f = 3.28806e15 / 4;
  EXPECT_DOUBLE_EQ(coulx(2, f, 1.0),
                   2.815e29 / f / f / f / 32 * (1.105 + (-2.375e14 + 4.077e28 / f) / f));
  EXPECT_EQ(coulx(2, 3.28804e15 / 4, 1.0), 0.0);
  // level 7: Kramers alone
  const double f7 = 3.28805e15 / 49 * 1.5;
  EXPECT_DOUBLE_EQ(coulx(7, f7, 1.0), 2.815e29 / f7 / f7 / f7 / 16807.0);
  // charge z: z^4 and the edge at z^2 times hydrogen's
  EXPECT_EQ(coulx(1, 3.28805e15 * 3.9, 2.0), 0.0);
  EXPECT_GT(coulx(1, 3.28805e15 * 4.1, 2.0), 0.0);
  // the fit's Gaunt factor at the edges of levels 1..6 is that of the exact
  // cross-section to a per cent
  for (int n = 1; n <= 3; ++n) {
    const double nu = edge_hz / (n * n) * (1 + 1e-6);
    EXPECT_NEAR(coulx(n, nu, 1.0) / (exact::edge_level_cross_section(n) * area), 1.0, 0.01) << n;
  }
}

// Indexes outside the tables end the run with a diagnostic.
TEST(HydrogenicRefusals, IndexesOutsideTheirRange) {
  struct Case {
    std::string call;
    std::function<void()> run;
    std::string message;
  };
  test_support::reset_library_state();
  rhox.nrhox = 1;
  const std::vector<Case> cases = {
      {"coulff charge 0", [] { coulff(1, 0); }, "coulff: ion charge 0 is outside 1..6"},
      {"coulff charge 7", [] { coulff(1, 7); }, "coulff: ion charge 7 is outside 1..6"},
      {"coulff depth 0", [] { coulff(0, 1); }, "coulff: depth 0 is outside 1..99"},
      {"coulff depth 100", [] { coulff(100, 1); }, "coulff: depth 100 is outside 1..99"},
      {"coulx level 0", [] { coulx(0, 1e16, 1.0); }, "coulx: level 0 is outside"},
      {"coulx level -1", [] { coulx(-1, 1e16, 1.0); }, "coulx: level -1 is outside"},
      {"xkarsas level 0", [] { xkarsas(1e16, 1.0, 0, 0); }, "xkarsas: level 0 is outside"},
      {"xkarsas l -1", [] { xkarsas(1e16, 1.0, 3, -1); },
       "xkarsas: angular momentum -1 is outside"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(1), c.message) << c.call;
  }
}

}  // namespace
