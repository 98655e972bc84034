// The neutral light metals C I, Mg I, Al I and Si I against level sums
// computed here from the published level tables, written out row by row in
// this file (every reused or doubled cross-section spelled out): LTE at
// 5000 K and with departure coefficients that differ from level to level,
// at each threshold, just below it and above it.
#include "varnel7v/opacity/light_metals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cool_model.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"

namespace {

using namespace varnel7v;

// One level of the table: threshold (cm-1), level (1-based), E (cm-1), g,
// cross-section at nu, and whether the term is x (g e^-E b-factor) / 3.
struct Row {
  double t;
  int k;
  double e;
  double g;
  std::function<double(double)> x;
  bool thirds = false;
};

double fano(double nu, double w0, double w, double p, double q) {
  const double e = 2.0 * (nu - w0) / w;
  return (p * e + q) / (e * e + 1.0);
}
double p_carbon(double nu, double t0) {
  return std::pow(10.0, -16.8 - (nu - t0) / (3.0 * 109732.298));
}
std::function<double(double)> power(double a, double t, double p) {
  return [=](double nu) { return a * std::pow(t / nu, p); };
}
const std::function<double(double)> none = [](double) { return 0.0; };

double c1s(double nu) {
  return (p_carbon(nu, 69172.4) + fano(nu, 97700, 2743, 6.8e-17, 1.18e-16)) / 3;
}
double c1d(double nu) {
  return (p_carbon(nu, 80627.76) + fano(nu, 93917, 9230, 2.2e-17, 2.6e-17) +
          fano(nu, 111130, 2743, -1.05e-17, 4.6e-17)) /
         3;
}
double c3p(double nu) { return p_carbon(nu, 90777.0) / 3; }

const std::vector<Row> carbon = {
    {16886.79, 13, 73975.91, 1, none},
    {18251.98, 12, 72610.72, 5, none},
    {19487.8, 11, 71374.9, 9, none},
    {20118.75, 10, 70743.95, 3, none},
    {21140.7, 9, 69722.0, 15, none},
    {22006.37, 8, 68856.33, 3, power(2.1e-18, 22006.37, 1.5)},
    {28880.88, 6, 61981.82, 3, power(1.54e-18, 28880.88, 1.2)},
    {30489.7, 5, 60373.0, 9, power(2e-19, 30489.7, 1.2)},
    {58601.27, 14, 75254.93, 9, none},
    {69172.4, 3, 21648.02, 1, c1s},
    {69235.82, 3, 21648.02, 1, [](double nu) { return 2 * c1s(nu); }},
    {69767.35, 7, 64088.85, 15, power(1.6e-17, 69767.35, 3)},
    {80627.76, 2, 10192.66, 5, c1d},
    {80691.18, 2, 10192.66, 5, [](double nu) { return 2 * c1d(nu); }},
    {90777.0, 1, 43.42, 5, c3p},
    {90804.0, 1, 16.42, 3, c3p},
    {90820.42, 1, 0, 1, c3p},
    {90840.42, 1, 43.42, 5, [](double nu) { return 2 * c3p(nu); }},
    {90867.42, 1, 16.42, 3, [](double nu) { return 2 * c3p(nu); }},
    {90883.84, 1, 0, 1, [](double nu) { return 2 * c3p(nu); }},
    {100121.0, 4, 33735.2, 5, power(1e-18, 100121.0, 3)},
};

double mg3p(double nu) {
  const double r = 39759.842 / nu;
  return std::max(2e-17 * std::pow(r, 2.7), 4e-17 * std::pow(r, 14));
}
const std::vector<Row> magnesium = {
    {13713.986, 8, 47957.034, 15, power(2.5e-17, 13713.986, 2.7)},
    {13823.223, 7, 47847.797, 9, power(3.38e-17, 13823.223, 2.8)},
    {15267.955, 6, 46403.065, 5, power(4.5e-17, 15267.955, 2.7)},
    {18167.687, 5, 43503.333, 1, power(4.3e-19, 18167.687, 2.6)},
    {20473.617, 4, 41197.043, 3, power(2.1e-18, 20473.617, 2.6)},
    {26619.756, 3, 35051.264, 3,
     [](double nu) {
       return 1.6e-17 * std::pow(26619.756 / nu, 2.1) - 7.8e-18 * std::pow(26619.756 / nu, 9.5);
     }},
    {39759.842, 2, 21911.178, 5, mg3p},
    {39800.556, 2, 21870.464, 3, mg3p},
    {39820.615, 2, 21850.405, 1, mg3p},
    {61671.02, 1, 0, 1, power(1.1e-18, 61671.02, 10)},
};

const std::vector<Row> aluminium = {
    {6958.993, 9, 41319.377, 14, none},
    {8002.467, 8, 40275.903, 6, power(5e-17, 8002.467, 3)},
    {9346.231, 7, 38932.139, 10, power(5e-17, 9346.231, 3)},
    {10588.957, 6, 37689.413, 2, power(5.67e-17, 10588.957, 1.9)},
    {15318.007, 5, 32960.363, 6, [](double nu) { return 2.2211109362325898e-13 / nu; }},
    {15842.129, 4, 32436.241, 10, power(4.7e-17, 15842.129, 1.83)},
    {22930.614, 2, 25347.756, 2, power(1e-17, 22930.614, 2)},
    {48166.309, 1, 112.061, 4, power(6.5e-17, 48166.309, 5)},
    {48278.37, 1, 0, 2, power(6.5e-17, 48166.309, 5)},
    {55903.26, 3, 29097.11, 12, power(1e-17, 55903.26, 2)},
};

double si1s(double nu, double t) {
  return 3.7e-17 * std::pow(t / nu, 2.4) + fano(nu, 70000, 6500, 9.7e-17, 9.4e-17);
}
double si1d(double nu, double t) {
  return 2.45e-17 * std::pow(t / nu, 1.85) + fano(nu, 78600, 13000, -1e-17, 7.7e-17);
}
double si3p(double nu) {
  const double r = 65524.393 / nu;
  return (nu > 74000 ? 9.3e-17 * std::pow(r, 4) : 7.2e-17 * std::pow(r, 1.9)) / 3;
}
const std::vector<Row> silicon = {
    {16810.969, 11, 49128.131, 9, none},
    {17777.641, 10, 48161.459, 15, power(1.8e-17, 17777.641, 3)},
    {18587.546, 9, 47351.554, 5, none},
    {18655.039, 8, 47284.061, 3, none},
    {24947.216, 6, 40991.884, 3, power(4.09e-18, 24947.216, 2)},
    {26079.18, 5, 39859.92, 9, power(1.25e-18, 26079.18, 2)},
    {50353.18, 3, 15394.37, 1, [](double nu) { return si1s(nu, 50353.18); }, true},
    {50640.63, 3, 15394.37, 1, [](double nu) { return 2 * si1s(nu, 50640.63); }, true},
    {59448.7, 2, 6298.85, 5, [](double nu) { return si1d(nu, 59448.7); }, true},
    {59736.15, 2, 6298.85, 5, [](double nu) { return 2 * si1d(nu, 59736.15); }, true},
    {63446.51, 7, 45303.31, 15, power(1.8e-17, 63446.51, 3)},
    {65524.393, 1, 223.157, 5, si3p},
    {65670.435, 1, 77.115, 3, si3p},
    {65747.55, 1, 0, 1, si3p},
    {65811.843, 1, 223.157, 5, [](double nu) { return 2 * si3p(nu); }},
    {65957.885, 1, 77.115, 3, [](double nu) { return 2 * si3p(nu); }},
    {66035.0, 1, 0, 1, [](double nu) { return 2 * si3p(nu); }},
    // r of the ground level, as in the rows above.
    {75423.767, 4, 33326.053, 5, power(1.5e-17, 65524.393, 3)},
};

struct Sums {
  double h, s;
};

// The level sum at depth j, seeded with 1e-30: b(k) is level k's departure
// coefficient, b_ion the ion's.
Sums expected(const std::vector<Row>& rows, double nu, int j, const std::function<double(int)>& b,
              double b_ion) {
  const double hckt = temp.hckt[j], ehvkt = freq.ehvkt[j], stim = freq.stim[j], bnu = freq.bnu[j];
  Sums sum{1e-30, 0.0};
  for (const Row& row : rows) {
    if (nu < row.t) break;
    const double boltzmann = row.g * std::exp(-row.e * hckt) * (b(row.k) - b_ion * ehvkt);
    const double a = row.thirds ? row.x(nu) * boltzmann / 3 : row.x(nu) * boltzmann;
    sum.h += a;
    // a level that absorbs nothing emits nothing
    if (a != 0.0) sum.s += a * bnu * stim / (b(row.k) / b_ion - ehvkt);
  }
  return sum;
}

// The wavenumbers of the check: each threshold, just below it, 3% and 15%
// above it, and a few beyond every threshold.
std::vector<double> wavenumbers(const std::vector<Row>& rows) {
  std::vector<double> nu = {5000.0, 110000.0, 150000.0, 250000.0};
  for (const Row& row : rows) {
    nu.push_back(row.t);
    nu.push_back(row.t * (1.0 - 1e-9));
    nu.push_back(row.t * 1.03);
    nu.push_back(row.t * 1.15);
  }
  return nu;
}

struct Atom {
  const char* name;
  const std::vector<Row>& rows;
  void (*op)();
  std::function<void(int j, const std::function<double(int)>& b, double b_ion, double n)> set;
  std::function<double(int j)> absorption, source;
  bool source_is_planck_below_zero;
};

std::vector<Atom> atoms() {
  return {
      {"C I", carbon, c1op,
       [](int j, const std::function<double(int)>& b, double b_ion, double n) {
         for (int k = 1; k <= 14; ++k) bc.bc1[k - 1][j] = b(k);
         bc.bc2[0][j] = b_ion;
         bc.xnfpc[0][j] = n;
       },
       [](int j) { return bc.ac1[j]; }, [](int j) { return bc.sc1[j]; }, false},
      {"Mg I", magnesium, mg1op,
       [](int j, const std::function<double(int)>& b, double b_ion, double n) {
         for (int k = 1; k <= 8; ++k) bmg.bmg1[k - 1][j] = b(k);
         bmg.bmg2[0][j] = b_ion;
         bmg.xnfpmg[0][j] = n;
       },
       [](int j) { return bmg.amg1[j]; }, [](int j) { return bmg.smg1[j]; }, false},
      {"Al I", aluminium, al1op,
       [](int j, const std::function<double(int)>& b, double b_ion, double n) {
         for (int k = 1; k <= 9; ++k) bal.bal1[k - 1][j] = b(k);
         bal.bal2[0][j] = b_ion;
         bal.xnfpal[0][j] = n;
       },
       [](int j) { return bal.aal1[j]; }, [](int j) { return bal.sal1[j]; }, false},
      {"Si I", silicon, si1op,
       [](int j, const std::function<double(int)>& b, double b_ion, double n) {
         for (int k = 1; k <= 11; ++k) bsi.bsi1[k - 1][j] = b(k);
         bsi.bsi2[0][j] = b_ion;
         bsi.xnfpsi[0][j] = n;
       },
       [](int j) { return bsi.asi1[j]; }, [](int j) { return bsi.ssi1[j]; }, true},
  };
}

double lte(int) { return 1.0; }
// A different coefficient for every level, so that a level read from the
// wrong slot shows.
double nlte(int k) { return 0.6 + 0.13 * k; }
constexpr double nlte_ion = 0.85;

class LightMetals : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    // Depth 0: LTE at 5000 K; depth 1: departure coefficients at 5000 K;
    // depth 2: departure coefficients at 3500 K.
    cool_model::set_depth(0, 5000.0, 2.0e-7);
    cool_model::set_depth(1, 5000.0, 3.0e-8);
    cool_model::set_depth(2, 3500.0, 5.0e-7);
  }
};

TEST_F(LightMetals, LevelSumsOverEveryRow) {
  const double population = 4.0e9;  // number density over partition function
  for (const Atom& atom : atoms()) {
    atom.set(0, lte, 1.0, population);
    atom.set(1, nlte, nlte_ion, population);
    atom.set(2, nlte, nlte_ion, population);
    for (double nu : wavenumbers(atom.rows)) {
      cool_model::set_wavenumber(nu);
      freq.waveno = nu;  // exactly the threshold, not freq / c
      atom.op();
      for (int j = 0; j < 3; ++j) {
        const Sums want = j == 0 ? expected(atom.rows, nu, j, lte, 1.0)
                                 : expected(atom.rows, nu, j, nlte, nlte_ion);
        const std::string where = std::string(atom.name) + " at " + std::to_string(nu) +
                                  " cm-1, depth " + std::to_string(j);
        ASSERT_GT(want.h, 0.0) << where;
        EXPECT_NEAR(atom.absorption(j) / (want.h * population / state.rho[j]), 1.0, 1e-12) << where;
        const double source = want.s / want.h;  // 0 where only the seed is in
        EXPECT_NEAR(atom.source(j), source, 1e-12 * std::abs(source)) << where;
      }
    }
  }
}

// In LTE each open level adds x g e^-E/kT (1 - e^-hnu/kT), and the source
// function is the Planck function but for the seed 1e-30 in the absorption.
TEST_F(LightMetals, LteSourceFunctionIsPlanckWhereLevelsContribute) {
  for (const Atom& atom : atoms()) {
    atom.set(0, lte, 1.0, 1.0);
    cool_model::set_wavenumber(70000.0);  // above the C I 1S, Si I and Mg I 3P limits
    atom.op();
    EXPECT_NEAR(atom.source(0) / freq.bnu[0], 1.0, 1e-9) << atom.name;
  }
}

// Below 6958.993 cm-1 every metal gives only its seed: absorption 1e-30
// times the population per gram, source function 0.
TEST_F(LightMetals, BelowEveryThresholdOnlyTheSeed) {
  for (const Atom& atom : atoms()) {
    atom.set(0, lte, 1.0, 5.0e10);
    cool_model::set_wavenumber(6958.0);
    atom.op();
    EXPECT_DOUBLE_EQ(atom.absorption(0), 1e-30 * 5.0e10 / state.rho[0]) << atom.name;
    EXPECT_EQ(atom.source(0), 0.0) << atom.name;
  }
}

// A level whose departure coefficient is b_ion exp(-h nu/kT) absorbs and
// emits nothing: its term and the denominator of its source term are both
// 0, and no NaN comes of it.  Depth 0: every level so (the seed alone is
// left); depth 1: the ground level alone.
TEST_F(LightMetals, VanishingLevelTermAddsNoEmission) {
  const double nu = 110000.0;  // above every threshold
  for (const Atom& atom : atoms()) {
    cool_model::set_wavenumber(nu);
    const double e0 = freq.ehvkt[0], e1 = freq.ehvkt[1];
    const auto ground_vanishes = [e1](int k) { return k == 1 ? e1 : nlte(k); };
    atom.set(0, [e0](int) { return e0; }, 1.0, 4.0e9);
    atom.set(1, ground_vanishes, 1.0, 4.0e9);
    atom.op();
    EXPECT_EQ(atom.absorption(0), 1e-30 * 4.0e9 / state.rho[0]) << atom.name;
    EXPECT_EQ(atom.source(0), 0.0) << atom.name;
    const Sums want = expected(atom.rows, nu, 1, ground_vanishes, 1.0);
    EXPECT_NEAR(atom.absorption(1) / (want.h * 4.0e9 / state.rho[1]), 1.0, 1e-12) << atom.name;
    EXPECT_NEAR(atom.source(1) / (want.s / want.h), 1.0, 1e-12) << atom.name;
  }
}

// Where stimulated emission outweighs absorption (a level underpopulated
// against the ion), H <= 0: Si I takes the Planck function, the others
// keep what the source function held.
TEST_F(LightMetals, NegativeAbsorptionKeepsTheSourceFunction) {
  // Just above the lowest thresholds with a cross-section; every level
  // empty, the ion in LTE.
  const double nu[] = {22100.0, 14000.0, 8100.0, 17800.0};
  const std::vector<Atom> all = atoms();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Atom& atom = all[i];
    atom.set(
        0, [](int) { return 0.0; }, 1.0, 1.0);
    cool_model::set_wavenumber(nu[i]);
    bc.sc1[0] = bmg.smg1[0] = bal.sal1[0] = bsi.ssi1[0] = 7.0;
    atom.op();
    EXPECT_LT(atom.absorption(0), 0.0) << atom.name;
    EXPECT_EQ(atom.source(0), atom.source_is_planck_below_zero ? freq.bnu[0] : 7.0) << atom.name;
  }
}

// The cross-sections that the kernels hand to the level sum, for the
// level (1-based) at the wavenumber.
std::vector<double> cross_sections(const LevelTerms& terms, int level) {
  std::vector<double> x;
  for (int i = 0; i < terms.count; ++i)
    if (terms.term[i].level == level - 1) x.push_back(terms.term[i].x);
  return x;
}

// Mg I 3P: the steep near-threshold rise 4e-17 r^14 holds down to
// r^11.3 = 1/2, the smooth 2e-17 r^2.7 beyond; the three levels share it
// as they open.
TEST(Mg1Levels, BranchOfThe3PCrossSection) {
  const double branch = 39759.842 / std::pow(0.5, 1.0 / 11.3);
  EXPECT_NEAR(branch, 42275.1, 0.1);
  const double below = branch * (1.0 - 1e-6), above = branch * (1.0 + 1e-6);
  EXPECT_NEAR(cross_sections(mg1_levels(below), 2)[0] / (4e-17 * std::pow(39759.842 / below, 14)),
              1.0, 1e-13);
  EXPECT_NEAR(cross_sections(mg1_levels(above), 2)[0] / (2e-17 * std::pow(39759.842 / above, 2.7)),
              1.0, 1e-13);
  EXPECT_EQ(cross_sections(mg1_levels(39759.842), 2), std::vector<double>{4e-17});
  EXPECT_EQ(cross_sections(mg1_levels(39800.0), 2).size(), 1u);
  EXPECT_EQ(cross_sections(mg1_levels(39810.0), 2).size(), 2u);
  const std::vector<double> all = cross_sections(mg1_levels(39830.0), 2);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], all[0]);
  EXPECT_EQ(all[2], all[0]);
}

// Si I ground term: one third of the cross-section at each of the three
// levels from the first limit, twice that again from the second; the fit
// switches from 7.2e-17 r^1.9 to 9.3e-17 r^4 just above 74000 cm-1.
TEST(Si1Levels, GroundTerm) {
  const double r = 65524.393 / 74000.0;
  const std::vector<double> at = cross_sections(si1_levels(74000.0), 1);
  ASSERT_EQ(at.size(), 6u);
  EXPECT_NEAR(at[0] / (7.2e-17 * std::pow(r, 1.9) / 3), 1.0, 1e-14);
  EXPECT_EQ(at[1], at[0]);
  EXPECT_EQ(at[2], at[0]);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(at[i], 2.0 * at[0]);
  const double up = std::nextafter(74000.0, 1e6);
  EXPECT_NEAR(cross_sections(si1_levels(up), 1)[0] / (9.3e-17 * std::pow(65524.393 / up, 4) / 3),
              1.0, 1e-14);
  // Between the J = 1 and J = 0 thresholds of the first limit: two levels.
  const LevelTerms part = si1_levels(65700.0);
  std::vector<double> g;
  for (int i = 0; i < part.count; ++i)
    if (part.term[i].level == 0) g.push_back(part.term[i].g);
  EXPECT_EQ(g, (std::vector<double>{5.0, 3.0}));
}

// The 5S level's cross-section runs with the ground level's r.
TEST(Si1Levels, FiveSLevelUsesTheGroundLevelsRatio) {
  const std::vector<double> x = cross_sections(si1_levels(80000.0), 4);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0] / (1.5e-17 * std::pow(65524.393 / 80000.0, 3)), 1.0, 1e-14);
}

// The 1D fit turns negative far in the ultraviolet, and is kept so.
TEST(Si1Levels, OneDCrossSectionNegativeFarInTheUltraviolet) {
  const std::vector<double> x = cross_sections(si1_levels(2.3e6), 2);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_LT(x[0], 0.0);
  EXPECT_GT(cross_sections(si1_levels(2.25e6), 2)[0], 0.0);
}

// C I 1S: one third of its cross-section between its two limits, all of it
// above.
TEST(C1Levels, OneSBetweenAndAboveItsLimits) {
  const std::vector<double> between = cross_sections(c1_levels(69200.0), 3);
  ASSERT_EQ(between.size(), 1u);
  const double full = p_carbon(69200.0, 69172.4) + fano(69200.0, 97700, 2743, 6.8e-17, 1.18e-16);
  EXPECT_NEAR(between[0] / (full / 3), 1.0, 1e-13);
  const std::vector<double> above = cross_sections(c1_levels(69300.0), 3);
  ASSERT_EQ(above.size(), 2u);
  EXPECT_EQ(above[1], 2.0 * above[0]);
}

// A wavenumber that is not a number reaches every level and gives NaN, not
// a silent value.
TEST(LevelSums, NotANumberReachesEveryLevel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(c1_levels(nan).count, 15);  // the 21 rows less the 6 of cross-section 0
  EXPECT_EQ(mg1_levels(nan).count, 10);
  EXPECT_EQ(al1_levels(nan).count, 9);
  EXPECT_EQ(si1_levels(nan).count, 15);
  EXPECT_TRUE(std::isnan(si1_levels(nan).term[0].x));
}

}  // namespace
