// Convection: the thermodynamics of a fully ionized gas, the mixing-length
// flux against the theory's equations solved independently, and the
// routine on model atmospheres of unusual composition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/units.h"
#include "support/library_state.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr double k_gas = 1.3804e-16;  // the convection model's k (erg/K)
constexpr double amu = 1.66e-24;

double relative(double got, double want) { return std::abs(got / want - 1.0); }

// Saha's factor n(ion) ne / n(atom) for ionization energy chi (eV), with
// the statistical weights 1 (hydrogen; helium's 4 and 1 are added by the
// caller as the ratio of the ions' partition functions).
double saha(double t, double chi) {
  return 2.4148e15 * t * std::sqrt(t) * std::exp(-chi / (8.6171e-5 * t));
}

// A fully ionized mixture of hydrogen and helium nuclei (number fractions
// xh + xhe = 1) and electrons, without radiation: an ideal monatomic gas
// with gamma = 5/3.  The adiabatic gradient and the sound speed come out
// within 1e-5.  The heat capacities and d ln rho / d ln T are central
// differences over +-0.1 per cent of equilibria converged to 1e-5 in the
// sum of their relative corrections; with helium present the equilibrium
// converges only linearly (the charge row of its Jacobian counts He++ once
// in d/d n(He)), and what remains of it, amplified 500-fold by the
// differences, leaves up to 1.3e-4 in them.
TEST(Convection, FullyIonizedGasIsIdealAndMonatomic) {
  struct Case {
    double t, p, xh;
    double tolerance;  // of the heat capacities and d ln rho / d ln T
  };
  for (const Case c : {Case{1e7, 1e12, 0.911, 3e-5}, Case{3e6, 1e8, 0.911, 3e-5},
                       Case{1e7, 1e10, 1.0, 1e-5}, Case{2e7, 1e13, 0.7, 2e-4}}) {
    SCOPED_TRACE(testing::Message() << c.t << " K " << c.p << " dyn/cm2 xh " << c.xh);
    const double xhe = 1.0 - c.xh;
    const double wtmole = c.xh * 1.008 + xhe * 4.003;
    // Two particles per hydrogen nucleus, three per helium nucleus.
    const double xnat = c.p / (k_gas * c.t) / (2.0 * c.xh + 3.0 * xhe);
    const double rho = xnat * wtmole * amu;
    DepthGas gas;
    gas.t = c.t;
    gas.p = c.p;
    gas.ptotal = c.p;
    gas.rho = rho;
    gas.tauros = 10.0;
    gas.grav = 1e4;
    gas.xh = c.xh;
    gas.xhe = std::max(xhe, 1e-20);
    gas.wtmole = wtmole;
    // Start at the neutral fractions that Saha's equation gives for the
    // electrons of the fully ionized gas.
    const double xnel = (c.xh + 2.0 * xhe) * xnat;
    const double saha_h = saha(c.t, 13.595), saha_he = 4.0 * saha(c.t, 24.58);
    const double saha_he2 = saha(c.t, 54.403);
    const HydrogenHeliumDensities start{
        c.xh * xnat * xnel / saha_h,
        std::max(xhe, 1e-20) * xnat * xnel * xnel / (saha_he * saha_he2), xnat, xnel};
    const ThermodynamicsSolution s = depth_thermodynamics(gas, start);
    ASSERT_EQ(s.outcome, EquilibriumOutcome::converged);
    EXPECT_LT(relative(s.values.grdadb, 0.4), 1e-5);
    EXPECT_LT(relative(s.values.velsnd, std::sqrt(5.0 * c.p / (3.0 * rho))), 1e-5);
    EXPECT_LT(relative(s.values.heatcp, 5.0 * c.p / (2.0 * rho * c.t)), c.tolerance);
    EXPECT_LT(relative(s.values.heatcv, 3.0 * c.p / (2.0 * rho * c.t)), c.tolerance);
    EXPECT_LT(relative(s.values.dlrdlt, -1.0), c.tolerance);
    EXPECT_LT(relative(s.values.hscale, c.p / (rho * gas.grav)), 1e-14);
  }
}

// At 9000 K the hydrogen is partly ionized and the helium neutral:
// n(H+) ne / n(H) = 2.4148e15 T^1.5 exp(-13.595 eV / kT) (Saha, with the
// statistical weights of H and H+ included in the constant).
TEST(Convection, EquilibriumFollowsSahasEquation) {
  const double t = 9000.0, p = 1e3;
  const double xntot = p / (k_gas * t);
  const EquilibriumSolution s = solve_hydrogen_helium(
      t, p, 0.911, 0.089, {0.5 * xntot, 0.05 * xntot, 0.6 * xntot, 0.1 * xntot});
  ASSERT_EQ(s.outcome, EquilibriumOutcome::converged);
  const HydrogenHeliumDensities& x = s.densities;
  // Charge: the electrons are the protons (helium is hardly ionized).
  const double protons = x.xnel;
  EXPECT_LT(relative(protons * x.xnel / x.xnh1, saha(t, 13.595)), 1e-4);
  EXPECT_GT(protons / x.xnh1, 0.05);  // partly ionized
  EXPECT_LT(protons / x.xnh1, 20.0);
  // The particles add up to the pressure, the nuclei to the composition.
  EXPECT_LT(relative(x.xnh1 + protons + x.xnhe1 + x.xnel, xntot), 1e-4);
  EXPECT_LT(relative(x.xnh1 + protons, 0.911 * x.xnat), 1e-4);
}

// The hydrogen, helium, charge and particle balances of a solution and
// Saha's ratios of its ions (no H2 above 10000 K), each to `tolerance`.
void expect_saha_root(double t, double p, double xh, double xhe, const HydrogenHeliumDensities& x,
                      double tolerance) {
  const double saha_h = saha(t, 13.595), saha_he = 4.0 * saha(t, 24.58);
  const double saha_he2 = saha(t, 54.403);
  const double protons = x.xnh1 * saha_h / x.xnel;
  const double he1 = x.xnhe1 * saha_he / x.xnel, he2 = he1 * saha_he2 / x.xnel;
  EXPECT_LT(relative(x.xnh1 + protons, xh * x.xnat), tolerance);
  EXPECT_LT(relative(x.xnhe1 + he1 + he2, xhe * x.xnat), tolerance);
  EXPECT_LT(relative(protons + he1 + 2.0 * he2, x.xnel), tolerance);
  EXPECT_LT(relative(x.xnh1 + protons + x.xnhe1 + he1 + he2 + x.xnel, p / (k_gas * t)), tolerance);
}

// The top of a grey 35000 K, log g 4.44 start, heated by 0.1 per cent: the
// start's nuclei and electrons (the equation of state's) lie within 0.15
// per cent of the root, its neutral densities, 132277 and 7.1 cm-3, far
// from the 0.036 and 4.2e-5 cm-3 of Saha's ratios.  Newton's method from
// there makes the neutral atoms negative at its second step and never
// recovers; from the neutral densities of the ratios it converges.
TEST(Convection, DivergingEquilibriumIsSolvedFromSahasRatios) {
  const double t = 28414.669502672736, p = 0.010464312508312482;
  const HydrogenHeliumDensities start{132277.03035029853, 7.1476053270671871, 1277544917.079946,
                                      1392712776.2611156};
  // The start of the retry: the ratios at the start's nuclei and electrons.
  const HydrogenHeliumDensities ratios = saha_neutral_densities(t, 0.911, 0.089, start);
  EXPECT_EQ(ratios.xnat, start.xnat);
  EXPECT_EQ(ratios.xnel, start.xnel);
  const double saha_h = saha(t, 13.595), saha_he = 4.0 * saha(t, 24.58);
  const double saha_he2 = saha(t, 54.403);
  EXPECT_LT(relative(ratios.xnh1 * (1.0 + saha_h / start.xnel), 0.911 * start.xnat), 1e-12);
  EXPECT_LT(relative(ratios.xnhe1 * (1.0 + saha_he / start.xnel *
                                               (1.0 + saha_he2 / start.xnel)),
                     0.089 * start.xnat),
            1e-12);

  const EquilibriumSolution s = solve_hydrogen_helium(t, p, 0.911, 0.089, start);
  ASSERT_EQ(s.outcome, EquilibriumOutcome::converged);
  EXPECT_GT(s.steps, 100);  // the first solution ran to its cap
  expect_saha_root(t, p, 0.911, 0.089, s.densities, 1e-5);
  EXPECT_LT(relative(s.densities.xnat, start.xnat), 1.5e-3);
  EXPECT_LT(relative(s.densities.xnel, start.xnel), 1.5e-3);
  EXPECT_LT(relative(s.densities.xnh1, ratios.xnh1), 0.01);
}

// Where the ratios hold already (a converged root), their neutral
// densities are the root's, H2 included.
TEST(Convection, SahasRatiosAtARootGiveItsNeutralDensities) {
  struct Case {
    double t, p;
  };
  for (const Case c : {Case{3500.0, 1e6}, Case{5000.0, 1e5}, Case{9000.0, 1e3}, Case{20000.0, 1e2}}) {
    SCOPED_TRACE(c.t);
    const double xntot = c.p / (k_gas * c.t);
    const EquilibriumSolution root = solve_hydrogen_helium(
        c.t, c.p, 0.911, 0.089, {0.3 * xntot, 0.05 * xntot, 0.9 * xntot, 1e-3 * xntot});
    ASSERT_EQ(root.outcome, EquilibriumOutcome::converged);
    const HydrogenHeliumDensities ratios =
        saha_neutral_densities(c.t, 0.911, 0.089, root.densities);
    EXPECT_LT(relative(ratios.xnh1, root.densities.xnh1), 1e-5);
    EXPECT_LT(relative(ratios.xnhe1, root.densities.xnhe1), 1e-5);
  }
}

// A state that converges from its start is solved as it always was, to
// the last bit and in the same number of steps (the values are those of
// the solution without a retry).
TEST(Convection, ConvergingEquilibriaAreUnchanged) {
  struct Case {
    double t, p;
    HydrogenHeliumDensities start;  // in units of the particle density
    int steps;
    HydrogenHeliumDensities root;
  };
  const Case cases[] = {
      {9000.0, 1e3, {0.5, 0.05, 0.6, 0.1}, 5,
       {0x1.9673280c8cfb4p+48, 0x1.a8306b6c11c3bp+45, 0x1.29e2cb3707c82p+49,
        0x1.1098c1524ddd6p+47}},
      {5000.0, 1e5, {0.5, 0.05, 0.9, 1e-4}, 8,
       {0x1.d3ca815635735p+56, 0x1.6f394b626643cp+53, 0x1.01e1c3520b693p+57,
        0x1.5b49ce3ba71b4p+40}},
      {3500.0, 1e6, {0.3, 0.05, 0.9, 1e-6}, 14,
       {0x1.7488a0a75e0ecp+59, 0x1.df2e934ff0d59p+57, 0x1.5081112851652p+61,
        0x1.8d924cdc94ecap+31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const double x = c.p / (k_gas * c.t);
    const EquilibriumSolution s =
        solve_hydrogen_helium(c.t, c.p, 0.911, 0.089,
                              {c.start.xnh1 * x, c.start.xnhe1 * x, c.start.xnat * x, c.start.xnel * x});
    ASSERT_EQ(s.outcome, EquilibriumOutcome::converged);
    EXPECT_EQ(s.steps, c.steps);
    EXPECT_EQ(s.densities.xnh1, c.root.xnh1);
    EXPECT_EQ(s.densities.xnhe1, c.root.xnhe1);
    EXPECT_EQ(s.densities.xnat, c.root.xnat);
    EXPECT_EQ(s.densities.xnel, c.root.xnel);
  }
}

// ---- the mixing-length flux ----------------------------------------------------

// The theory's equations with the model gradient nabla given (mixing
// length l = alpha Hp, Q = -d ln rho / d ln T, g Hp = P / rho):
//   v = alpha sqrt(Q P / (8 rho)) x,           x = sqrt(nabla - nabla')
//   nabla' - nabla_ad = 16 sigma T^3 / (kappa rho^2 cp l v) x^2 = C x
//   F = rho cp T v alpha x^2 / 2,
// so x^2 + C x = nabla - nabla_ad, a quadratic solved here directly.
struct Textbook {
  double vconv, flxcnv, d;
};

Textbook textbook(const MixingLengthInput& in) {
  const double sigma = 4.53576e-4 / 8.0;
  const double q = -in.dlrdlt;
  const double l = in.mixlth * in.hscale;
  const double v_per_x = in.mixlth * std::sqrt(q * in.ptotal / (8.0 * in.rho));
  const double c = 16.0 * sigma * std::pow(in.t, 3) /
                   (in.abross * in.rho * in.rho * in.heatcp * l * v_per_x);
  const double excess = in.dltdlp - in.grdadb;
  const double x = 2.0 * excess / (c + std::sqrt(c * c + 4.0 * excess));
  const double v = v_per_x * x;
  const double f = 0.5 * in.rho * in.heatcp * in.t * v * in.mixlth * x * x;
  // An Eddington flux, with the routine's 4 pi = 12.5664.
  return {v, f / 12.5664, c * c / 2.0};
}

MixingLengthInput photosphere() {
  MixingLengthInput in;
  in.t = 9000.0;
  in.rho = 3e-7;
  in.ptotal = 1.2e5;
  in.heatcp = 4e9;
  in.dlrdlt = -6.0;
  in.grdadb = 0.12;
  in.dltdlp = 0.3;
  in.hscale = in.ptotal / (in.rho * 1e4);
  in.mixlth = 1.5;
  in.abross = 1.0;
  return in;
}

TEST(Convection, MixingLengthFluxFollowsTheTheory) {
  struct Case {
    double abross;
    double dltdlp;
    bool efficient;  // the closed form (d <= 0.414 (nabla - nabla_ad))
  };
  for (const Case c : {Case{1e3, 0.3, true}, Case{30.0, 0.3, true}, Case{0.01, 0.3, false},
                       Case{1e-3, 0.3, false}, Case{30.0, 0.1200001, false},
                       Case{1e3, 0.4, true}}) {
    MixingLengthInput in = photosphere();
    in.abross = c.abross;
    in.dltdlp = c.dltdlp;
    const Textbook want = textbook(in);
    SCOPED_TRACE(testing::Message() << "kappa " << c.abross << " d " << want.d);
    const double excess = in.dltdlp - in.grdadb;
    ASSERT_EQ(want.d <= (std::sqrt(2.0) - 1.0) * excess, c.efficient);
    const ConvectiveTransport got = mixing_length_transport(in);
    // The series stops at a term below 1e-6 of the root's 0.5..0.586.
    const double tolerance = c.efficient ? 1e-9 : 3e-6;
    EXPECT_LT(relative(got.vconv, want.vconv), tolerance);
    EXPECT_LT(relative(got.flxcnv, want.flxcnv), 3.0 * tolerance);
  }
}

TEST(Convection, NoFluxWithoutSuperadiabaticGradient) {
  struct Case {
    const char* name;
    double dltdlp, mixlth;
  };
  for (const Case c : {Case{"stable", 0.1, 1.5}, Case{"adiabatic", 0.12, 1.5},
                       Case{"no mixing length", 0.3, 0.0},
                       Case{"gradient not a number", std::nan(""), 1.5}}) {
    SCOPED_TRACE(c.name);
    MixingLengthInput in = photosphere();
    in.dltdlp = c.dltdlp;
    in.mixlth = c.mixlth;
    const ConvectiveTransport got = mixing_length_transport(in);
    EXPECT_EQ(got.vconv, 0.0);
    EXPECT_EQ(got.flxcnv, 0.0);
  }
}

TEST(Convection, EfficiencyRootJoinsItsSeries) {
  // (1 - sqrt(1 - x)) / x, continuous where the series hands over.
  EXPECT_NEAR(efficiency_root(0.5), 0.5857864376269049, 1e-15);
  for (double x : {0.0, 1e-3, 0.1, 0.3, 0.49, 0.4999}) {
    EXPECT_NEAR(efficiency_root(x), x == 0.0 ? 0.5 : (1.0 - std::sqrt(1.0 - x)) / x, 2e-6) << x;
  }
  EXPECT_EQ(efficiency_root(1.0), 1.0);
  EXPECT_TRUE(std::isnan(efficiency_root(std::nan(""))));
}

// ---- the routine --------------------------------------------------------------

// Six depths of a cool dwarf's atmosphere, gas pressure from gravity, the
// densities of a neutral gas of the given composition.
void set_model(double xh, double xhe) {
  const double grav = 1e4;
  teff.grav = grav;
  elem.xabund[0] = xh;
  elem.xabund[1] = xhe;
  elem.wtmole = xh * 1.008 + xhe * 4.003 + 0.02;
  conv.mixlth = 1.5;
  rhox.nrhox = 6;
  const double ts[] = {4500.0, 4800.0, 5400.0, 6500.0, 8000.0, 9500.0};
  for (int j = 0; j < 6; ++j) {
    rhox.rhox[j] = std::pow(10.0, -1.0 + 0.6 * j);
    temp.t[j] = ts[j];
    state.p[j] = grav * rhox.rhox[j];
    state.ptotal[j] = state.p[j];
    state.xnatom[j] = state.p[j] / (1.38054e-16 * ts[j]);
    state.xne[j] = 1e-5 * state.xnatom[j];
    state.rho[j] = state.xnatom[j] * elem.wtmole * amu;
    abross.abross[j] = 0.01 * std::pow(10.0, j * 0.5);
    abross.tauros[j] = abross.abross[j] * rhox.rhox[j];
  }
  bhyd.xnfh[0] = xh * state.xnatom[0];
  bhe.xnfhe[0][0] = xhe * state.xnatom[0];
}

class ConvecRoutine : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }
};

TEST_F(ConvecRoutine, MixturesWithoutHydrogenOrHeliumStayFinite) {
  struct Case {
    const char* name;
    double xh, xhe;
  };
  for (const Case c : {Case{"solar", 0.911, 0.089}, Case{"no helium", 1.0, 0.0},
                       Case{"no hydrogen", 0.0, 1.0}}) {
    SCOPED_TRACE(c.name);
    test_support::reset_library_state();
    set_model(c.xh, c.xhe);
    temp.itemp = 3;
    convec();
    EXPECT_TRUE(convection_current());
    for (int j = 0; j < rhox.nrhox; ++j) {
      for (const depth_array* a : {&conv.dltdlp, &conv.heatcp, &conv.dlrdlt, &conv.velsnd,
                                   &conv.grdadb, &conv.hscale, &conv.vconv, &conv.flxcnv}) {
        EXPECT_TRUE(std::isfinite((*a)[j])) << j;
      }
      EXPECT_GT(conv.velsnd[j], 0.0) << j;
      EXPECT_GE(conv.flxcnv[j], 0.0) << j;
    }
  }
}

TEST_F(ConvecRoutine, RecordIsCurrentOnlyInTheIterationThatComputedIt) {
  set_model(0.911, 0.089);
  EXPECT_FALSE(convection_current());  // never computed, whatever itemp is
  EXPECT_EQ(&computed_convection(), &computed_convection());
  temp.itemp = 6;
  convec();
  EXPECT_TRUE(convection_current());
  EXPECT_EQ(&computed_convection(), &conv);
  temp.itemp = 10;  // the next iteration
  EXPECT_FALSE(convection_current());
  const ConvRecord& none = computed_convection();
  EXPECT_NE(&none, &conv);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(none.velsnd[j], 0.0);
    EXPECT_EQ(none.flxcnv[j], 0.0);
  }
}

// Standard error names the depth and, as the listing does, the cause.
TEST_F(ConvecRoutine, FailedEquilibriumStopsNamingTheDepth) {
  set_model(0.911, 0.089);
  state.p[2] = std::nan("");
  EXPECT_EXIT(convec(), ::testing::ExitedWithCode(common::exit_program_stop),
              "equilibrium failed at depth 3: it gives a value that is not a "
              "number");
}

}  // namespace
