// Stark profiles of the hydrogen lines against exact hydrogen: the
// oscillator strengths of the displaced components, the line centre in the
// Holtsmark field, its density scaling and the far wing's power law.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hydrogen_exact.h"
#include "support/library_state.h"
#include "varnel7v/opacity/stark.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr double ryd = 3.28805e15;
constexpr double h_planck = 6.6256e-27, k_boltzmann = 1.38054e-16;

double line_frequency(int n, int m) {
  return ryd * (1.0 / (n * n) - 1.0 / (static_cast<double>(m) * m));
}

class Stark : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  // One depth of temperature t and electron density xne.
  static void set_depth(double t, double xne, int itemp = 1) {
    rhox.nrhox = 1;
    temp.hkt[0] = h_planck / (k_boltzmann * t);
    state.xne[0] = xne;
    temp.itemp = itemp;
  }
};

// The tabulated strengths are those of the components that a static field
// displaces: Lyman alpha keeps one third of its f (its sigma components are
// undisplaced), H beta all of it.  Exact values from the parabolic states.
TEST_F(Stark, OscillatorStrengthsOfTheDisplacedComponents) {
  hydrogen_exact::Hydrogen h(14, 16000);
  for (int n = 1; n <= 4; ++n) {
    for (int d = 1; d <= 10; ++d) {
      const double table = stark_line(n, n + d, 1e15).strength / 0.0265384;
      const auto exact = h.oscillator_strength(n, n + d);
      EXPECT_NEAR(table / exact.displaced, 1.0, 1e-3) << n << " -> " << n + d;
    }
  }
  const auto lyman_alpha = h.oscillator_strength(1, 2);
  EXPECT_NEAR(lyman_alpha.total, 0.4162, 1e-4);
  EXPECT_NEAR(lyman_alpha.displaced, lyman_alpha.total / 3.0, 1e-9);
  const auto h_beta = h.oscillator_strength(2, 4);
  EXPECT_NEAR(h_beta.displaced, h_beta.total, 1e-12);
}

// Beyond the table the strength is scaled from m - n = 10 by a smooth law
// that tends to 1/m^3: within 10 % of the exact displaced part, which
// alternates by a few per cent from one m to the next (in the Lyman series
// the sigma components of every second line are undisplaced).
TEST_F(Stark, ScaledOscillatorStrengthsBeyondTheTable) {
  hydrogen_exact::Hydrogen h(16, 16000);
  for (int n = 1; n <= 4; ++n) {
    for (int m = n + 11; m <= 16; ++m) {
      const double scaled = stark_line(n, m, 1e15).strength / 0.0265384;
      EXPECT_NEAR(scaled / h.oscillator_strength(n, m).displaced, 1.0, 0.1)
          << n << " -> " << m;
    }
  }
}

// At the line centre the profile is 8/80 of the Holtsmark unit and the
// impact term vanishes: sigma = (pi e^2/m c) f 0.1 (lambda^2/c) / (F0 K),
// with F0 = 2.61 e Ne^(2/3).  Physical constants (CODATA 2018) agree with
// the routine's to 0.3 % (its F0 coefficient 1.25e-9 against 1.2536e-9).
TEST_F(Stark, LineCentreInTheHoltsmarkField) {
  const double e_esu = 4.80320471e-10, m_e = 9.1093837015e-28,
               c = 2.99792458e10;
  const double pi_e2_mc = M_PI * e_esu * e_esu / (m_e * c);
  hydrogen_exact::Hydrogen h(8, 16000);
  struct Line {
    int n, m;
  };
  int itemp = 1;
  for (const Line l : {Line{1, 2}, Line{2, 3}, Line{2, 4}, Line{3, 5}, Line{4, 8}}) {
    for (double xne : {1e12, 1e15}) {
      set_depth(8000.0, xne, ++itemp);
      const double nu = line_frequency(l.n, l.m);
      freq.freq = nu;
      const double f0 = 2.61 * e_esu * std::pow(xne, 2.0 / 3.0);
      const double k = stark_line(l.n, l.m, nu).knm;
      const double dlambda_dnu = 1e8 * c / (nu * nu);  // Angstrom per Hz
      const double closed = pi_e2_mc * h.oscillator_strength(l.n, l.m).displaced *
                            0.1 * dlambda_dnu / (f0 * k);
      EXPECT_NEAR(stark(l.n, l.m, 1) / closed, 1.0, 4e-3)
          << l.n << " -> " << l.m << " at Ne " << xne;
    }
  }
}

// The centre falls as the normal field grows, Ne^(-2/3).
TEST_F(Stark, CentreScalesWithDensityToTheMinusTwoThirds) {
  freq.freq = line_frequency(2, 3);
  set_depth(10000.0, 1e13, 1);
  const double thin = stark(2, 3, 1);
  set_depth(10000.0, 8e13, 3);
  const double dense = stark(2, 3, 1);
  EXPECT_NEAR(thin / dense, 4.0, 4e-7);
}

// Far from the centre the quasi-static profile falls as the Holtsmark
// asymptote, distance^(-5/2): with the impact and quadrupole terms made
// negligible (very hot, thin gas), the local slope is -5/2.
TEST_F(Stark, FarWingFollowsTheFiveHalvesPowerLaw) {
  set_depth(1e10, 1e10);
  const double nu0 = line_frequency(2, 4);
  for (double del : {3e10, 1e11, 3e11, 1e12}) {
    freq.freq = nu0 + del;
    const double a = stark(2, 4, 1);
    freq.freq = nu0 + 1.2 * del;
    const double b = stark(2, 4, 1);
    EXPECT_NEAR(std::log(b / a) / std::log(1.2), -2.5, 0.005) << del;
  }
}

// The per-model field follows itemp: a new electron density counts only with
// a new temperature structure.
TEST_F(Stark, FieldFollowsTheModel) {
  freq.freq = line_frequency(1, 2);
  set_depth(10000.0, 1e14, 5);
  const double first = stark(1, 2, 1);
  state.xne[0] = 1e16;
  EXPECT_EQ(stark(1, 2, 1), first);
  temp.itemp = 6;
  EXPECT_LT(stark(1, 2, 1), first / 10.0);
}

// No electrons: the profile has no width, and away from the centre the
// cross-section is 0, not 0 x infinity.  High levels near a series limit
// square their numbers without overflow.
TEST_F(Stark, ZeroDensityAndHighLevels) {
  set_depth(10000.0, 0.0);
  freq.freq = line_frequency(2, 3) * 1.001;
  EXPECT_EQ(stark(2, 3, 1), 0.0);

  set_depth(10000.0, 1e10, 2);
  for (int m : {60000, 1 << 30}) {
    freq.freq = 0.999999 * ryd / 4.0;
    const double x = stark(2, m, 1);
    EXPECT_TRUE(std::isfinite(x)) << m;
    EXPECT_GE(x, 0.0) << m;
  }
}

}  // namespace
