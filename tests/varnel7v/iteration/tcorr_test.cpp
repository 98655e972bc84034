// The temperature correction: its state-free rules case by case, and the
// routine on the grey atmosphere where the outcome is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "grey_atmosphere.h"
#include "support/library_state.h"
#include "support/scratch_dir.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/iteration/tcorr.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/numerics/hopf_function.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace {

using namespace varnel7v;

// ---- the rules ------------------------------------------------------------

struct Rule {
  const char* name;
  std::function<std::vector<double>()> run;
  std::vector<double> expected;
};

std::vector<double> damped(double oldt1, double t1) { return {damped_correction(oldt1, t1)}; }

std::vector<double> tapered(std::vector<double> tauros, double value) {
  std::vector<double> dtflux(tauros.size(), value);
  taper_surface(dtflux, tauros, static_cast<int>(tauros.size()));
  return dtflux;
}

// The Lambda correction cut at each of the depths `at` (0-based) in turn.
std::vector<double> cut(int n, std::vector<int> at, double value) {
  std::vector<double> dtlamb(n, value);
  for (int j : at) cut_lambda_correction(dtlamb, j);
  return dtlamb;
}

TEST(TcorrRules, DampingTaperAndSurfaceCorrection) {
  const double nan = std::nan("");
  const Rule rules[] = {
      // Damping against the previous iteration's correction.
      {"same sign", [] { return damped(10.0, 4.0); }, {5.0}},
      {"same sign, negative", [] { return damped(-3.0, -2.0); }, {-2.5}},
      {"sign turned", [] { return damped(10.0, -4.0); }, {-2.0}},
      {"sign turned, negative before", [] { return damped(-3.0, 2.0); }, {1.0}},
      {"nothing before", [] { return damped(0.0, 5.0); }, {5.0}},
      {"no correction", [] { return damped(5.0, 0.0); }, {0.0}},
      // The surface taper of the flux-derivative correction: the k-th of m
      // top points below Rosseland depth 0.03 is halved m - k + 1 times,
      // then depths 1 and 2 are 0.
      {"three top points", [] { return tapered({0.0, 0.02, 0.025, 0.05, 0.1}, 16.0); },
       {0.0, 0.0, 8.0, 16.0, 16.0}},
      {"one top point", [] { return tapered({0.0, 0.03, 0.05}, 16.0); }, {0.0, 0.0, 16.0}},
      {"every point shallow", [] { return tapered({0.0, 0.01, 0.02, 0.025}, 16.0); },
       {0.0, 0.0, 4.0, 8.0}},
      // The Lambda correction ends at the first depth without it and tapers
      // the five above.
      {"cut at depth 4", [] { return cut(6, {3}, 8.0); }, {4.0, 4.0, 4.0, 0.0, 8.0, 8.0}},
      {"cut from depth 6 on", [] { return cut(10, {5, 6, 7, 8, 9}, 32.0); },
       {16.0, 8.0, 4.0, 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      // The surface correction less its overlap with the deeper ones.
      {"overlap of opposite sign", [] { return std::vector{surface_overlap(30.0, -10.0)}; }, {30.0}},
      {"overlap larger", [] { return std::vector{surface_overlap(30.0, 50.0)}; }, {0.0}},
      {"overlap smaller", [] { return std::vector{surface_overlap(30.0, 10.0)}; }, {20.0}},
      {"overlap negative", [] { return std::vector{surface_overlap(-20.0, -5.0)}; }, {-15.0}},
      {"overlap not a number", [=] { return std::vector{surface_overlap(30.0, nan)}; }, {30.0}},
      {"no surface correction", [] { return std::vector{surface_overlap(0.0, 5.0)}; }, {0.0}},
  };
  for (const Rule& r : rules) {
    EXPECT_EQ(r.run(), r.expected) << r.name;
  }
}

// E3 from its series about 0 (the test's own): E1(x) = -gamma - ln x +
// sum (-1)^(k+1) x^k / (k k!), E3 = (exp(-x) (1 - x) + x^2 E1) / 2.
// For x >= 0.01.
double e3(double x) {
  double e1 = -0.5772156649015329 - std::log(x);
  double term = 1.0;
  for (int k = 1; k < 60; ++k) {
    term *= -x / k;
    e1 -= term / k;
  }
  return (std::exp(-x) * (1.0 - x) + x * x * e1) / 2.0;
}

// (d + E3(d) - 1/2) / (2 d) without cancellation, from the series of E3
// about 0: (d/4)(3/2 - gamma - ln d) - sum over k >= 3 of
// (-d)^k / ((k - 2) k! 2 d).  For d < 0.1.
double half_diagonal_small(double d) {
  double sum = d / 4.0 * (1.5 - 0.5772156649015329 - std::log(d));
  double power = d * d;  // (-d)^k
  double factorial = 2.0;  // k!
  for (int k = 3; k < 30; ++k) {
    power *= -d;
    factorial *= k;
    sum -= power / ((k - 2) * factorial) / (2.0 * d);
  }
  return sum;
}

// Half the Lambda diagonal of an interval d of a linear source:
// (d + E3(d) - 1/2) / (2 d); from d = 10 on E3 is dropped; small intervals
// take the series, whose first term is the limit (d/4)(3/2 - gamma - ln d).
TEST(TcorrRules, LambdaDiagonalOfOneInterval) {
  for (double d : {0.0100001, 0.1, 1.0, 3.0, 9.9}) {
    EXPECT_NEAR(lambda_half_diagonal(d), (d + e3(d) - 0.5) / (2.0 * d), 1e-13) << d;
  }
  for (double d : {10.0, 50.0}) EXPECT_EQ(lambda_half_diagonal(d), 0.5 * (d - 0.5) / d) << d;
  EXPECT_NEAR(half_diagonal_small(0.05), (0.05 + e3(0.05) - 0.5) / 0.1, 1e-15);
  // The series against the closed form: 0.27 per cent apart at d = 0.01;
  // its first term is exact, the others are not, so it comes within
  // about d/3 of the closed form.
  const double jump = lambda_half_diagonal(0.01) / half_diagonal_small(0.01) - 1.0;
  EXPECT_NEAR(jump, 0.0027, 0.0001);
  for (double d : {1e-3, 1e-4, 1e-6, 1e-9}) {
    EXPECT_NEAR(lambda_half_diagonal(d) / half_diagonal_small(d), 1.0, 0.35 * d) << d;
  }
  // Depths of equal optical depth (no absorption between them): the limit.
  EXPECT_EQ(lambda_half_diagonal(0.0), 0.0);
  EXPECT_EQ(lambda_half_diagonal(-1e-3), 0.0);
  EXPECT_TRUE(std::isnan(lambda_half_diagonal(std::nan(""))));
}

// The rebuild starts at the first depth with convective flux whose total
// pressure is at most 5 times the column's weight grav rhox; above it the
// boundary pressure pzero (in ptotal = grav rhox + pzero) outweighs the
// column and the model's gradient there says nothing about convection.
TEST(TcorrRules, RebuildAlongTheEffectiveGradient) {
  const std::vector<double> rhox = {1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0};
  const int n = 6;
  const double grav = 1e4;
  const std::vector<double> t0 = {4000.0, 4500.0, 5000.0, 6000.0, 8000.0, 10000.0};
  const std::vector<double> flxrad(n, 1.0);
  struct Case {
    const char* name;
    std::vector<double> flxcnv, dltdlp, grdadb;
    double pzero;        // boundary pressure
    int first;           // first depth rebuilt (0-based), n for none
    double gradient;     // the effective gradient there
  };
  const Case cases[] = {
      {"no convective flux", std::vector<double>(n, 0.0), std::vector<double>(n, 0.3),
       std::vector<double>(n, 0.4), 0.0, n, 0.0},
      // Convection from the top: the top temperature stays.  The mean of
      // 0.2 and 0.5, 0.35, is raised to (0.2 + 1) / 3.
      {"from the top", std::vector<double>(n, 1.0), std::vector<double>(n, 0.2),
       std::vector<double>(n, 0.5), 0.0, 1, 0.4},
      {"from depth 3", {0, 0, 2.0, 2.0, 2.0, 2.0}, std::vector<double>(n, 0.5),
       std::vector<double>(n, 0.5), 0.0, 2, 0.5},
      // The boundary pressure is 4 times the column's weight at depth 3
      // (ptotal = 5 grav rhox there) and 40 times at depth 2.
      {"from the top, under a boundary pressure", std::vector<double>(n, 1.0),
       std::vector<double>(n, 0.2), std::vector<double>(n, 0.5), 4.0 * grav * 0.1, 2, 0.4},
      {"only where the boundary pressure dominates", {1.0, 1.0, 0, 0, 0, 0},
       std::vector<double>(n, 0.2), std::vector<double>(n, 0.5), 4.0 * grav * 0.1, n, 0.0},
      // 5 times the weight at depth 3 (ptotal = 6 grav rhox): not yet; 0.5
      // times at depth 4.
      {"below a depth where the boundary pressure is 5 times the weight",
       std::vector<double>(n, 1.0), std::vector<double>(n, 0.2),
       std::vector<double>(n, 0.5), 5.0 * grav * 0.1, 3, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> t = t0;
    std::vector<double> ptotal(n);
    for (int j = 0; j < n; ++j) ptotal[j] = grav * rhox[j] + c.pzero;
    const bool rebuilt = rebuild_along_gradient(t, rhox, ptotal, grav, flxrad, c.dltdlp,
                                                c.grdadb, c.flxcnv, n);
    EXPECT_EQ(rebuilt, c.first < n);
    for (int j = 0; j < n; ++j) {
      if (j < c.first) {
        EXPECT_EQ(t[j], t0[j]) << j;
      } else {
        // d ln T = gradient d ln rhox.
        EXPECT_NEAR(t[j], t0[c.first - 1] * std::pow(rhox[j] / rhox[c.first - 1], c.gradient),
                    1e-10 * t[j]) << j;
      }
    }
  }
  // Where the first convective depth already lies below the boundary
  // pressure's reach, the pressure changes nothing, bit for bit.
  const Case& deep = cases[2];
  std::vector<double> free_top = t0, weighed_top = t0;
  std::vector<double> column(n), boundary(n);
  for (int j = 0; j < n; ++j) {
    column[j] = grav * rhox[j];
    boundary[j] = grav * rhox[j] + 4.0 * grav * 0.1;
  }
  rebuild_along_gradient(free_top, rhox, column, grav, flxrad, deep.dltdlp, deep.grdadb,
                         deep.flxcnv, n);
  rebuild_along_gradient(weighed_top, rhox, boundary, grav, flxrad, deep.dltdlp, deep.grdadb,
                         deep.flxcnv, n);
  EXPECT_EQ(weighed_top, free_top);
}

// ---- the routine -----------------------------------------------------------

class Tcorr : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  void start_on_hopf_law() {
    grey::start(model_, grey::standard_depths(), [&](double tau) {
      return grey::temperature_of(model_.quadrature,
                                  3.0 * grey::target(model_) * (tau + q_(tau)), model_.teff);
    });
  }
  void start_on_eddington_law() {
    grey::start(model_, grey::standard_depths(),
                [&](double tau) { return grey::eddington(model_.teff, tau); });
  }
  std::vector<double> temperatures() const {
    return {temp.t.begin(), temp.t.begin() + rhox.nrhox};
  }
  std::vector<double> column_masses() const {
    return {rhox.rhox.begin(), rhox.rhox.begin() + rhox.nrhox};
  }

  grey::Model model_;
  hopf::HopfFunction q_;
};

TEST_F(Tcorr, AnyOtherModeClearsTheSums) {
  start_on_hopf_law();
  for (int j = 0; j < rhox.nrhox; ++j) flux.flxrad[j] = 1.0;
  tcorr_cache.rjmins[3] = 2.0;
  tcorr(7, 0.0);
  for (int j = 0; j < rhox.nrhox; ++j) EXPECT_EQ(flux.flxrad[j], 0.0);
  EXPECT_EQ(tcorr_cache.rjmins[3], 0.0);
}

// A first iteration whose deep flux is far off (here the target flux is
// half the model's) replaces the temperatures by the grey law on the
// Rosseland scale and leaves the depth scale; a later iteration corrects
// and moves the depth points.
TEST_F(Tcorr, GreyRestartInTheFirstIterationOnly) {
  start_on_eddington_law();
  const double target = flux.flux;
  flux.flux = target / 2.0;
  const std::vector<double> rhox0 = column_masses();
  grey::iterate(model_, 1);
  EXPECT_GT(flux.flxerr[rhox.nrhox - 1], 90.0);
  EXPECT_EQ(column_masses(), rhox0);
  EXPECT_EQ(abross.tauros[0], 0.0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(temp.t[j], grey_temperature(model_.teff, abross.tauros[j])) << j;
    EXPECT_EQ(temp.tk[j], 1.38054e-16 * temp.t[j]) << j;
    EXPECT_EQ(temp.tlog[j], std::log(temp.t[j])) << j;
    // The first iteration is not damped, and its correction is kept.
    EXPECT_EQ(tcorr_cache.oldt1[j], tcorr_cache.t1[j]) << j;
  }
  grey::iterate(model_, 2);
  EXPECT_GT(flux.flxerr[rhox.nrhox - 1], 90.0);
  EXPECT_NE(column_masses(), rhox0);
}

// The grey restart keeps the column masses, so the hydrostatic shift that
// it would discard is not integrated: here a turbulent pressure above any
// hydrostatic pressure makes that integration fail.  The first iteration
// restarts from the grey law all the same; in the second, which corrects
// and moves the depth points, the integration runs and stops the run.
TEST_F(Tcorr, GreyRestartWithoutTheShiftItDiscards) {
  test_support::ScratchDir dir;
  start_on_eddington_law();
  flux.flux = flux.flux / 2.0;
  for (int j = 0; j < rhox.nrhox; ++j) turbpr.pturb[j] = 1e12;
  const std::vector<double> rhox0 = column_masses();
  grey::iterate(model_, 1);
  EXPECT_EQ(column_masses(), rhox0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(temp.t[j], grey_temperature(model_.teff, abross.tauros[j])) << j;
  }
  ::setenv("FORT6", "listing", 1);
  common::close_unit(6);
  EXPECT_EXIT(grey::iterate(model_, 2), ::testing::ExitedWithCode(common::exit_program_stop),
              "hydrostatic integration failed");
  ::unsetenv("FORT6");
}

// With convection on but not computed in this iteration the convection
// record holds other values (the deck keywords CHANGE and SCALE leave
// their work there): the correction must come out as with an empty record.
TEST_F(Tcorr, ReadsTheConvectionRecordOnlyWhenComputedInThisIteration) {
  auto run = [&](bool leftovers) {
    test_support::reset_library_state();
    start_on_eddington_law();
    conv.ifconv = 1;
    if (leftovers) {
      for (int j = 0; j < rhox.nrhox; ++j) {
        conv.dltdlp[j] = 5000.0 + j;
        conv.heatcp[j] = 1e5;
        conv.dlrdlt[j] = 1e12;
        conv.velsnd[j] = -3.0;
        conv.grdadb[j] = 0.2;
        conv.hscale[j] = 1e-3;
        conv.flxcnv[j] = 0.5 * flux.flux;
        conv.vconv[j] = 1e-4;
      }
    }
    grey::iterate(model_, 1);
    return std::pair{temperatures(), column_masses()};
  };
  const auto clean = run(false);
  const auto stale = run(true);
  EXPECT_EQ(clean, stale);
  for (double t : clean.first) EXPECT_TRUE(std::isfinite(t));
}

// Convection computed in this iteration, but its flux no number (or
// infinite) at every depth: it is not taken into account, and the
// correction is that of a model without convective flux.
TEST_F(Tcorr, ConvectiveFluxCountsOnlyWhereFinite) {
  auto run = [&](double flxcnv) {
    test_support::reset_library_state();
    start_on_eddington_law();
    conv.ifconv = 1;
    for (int j = 0; j < rhox.nrhox; ++j) conv.flxcnv[j] = j % 2 == 0 ? flxcnv : -flxcnv;
    convec_cache = {true, temp.itemp + 1};  // computed in the coming iteration
    grey::iterate(model_, 1);
    EXPECT_TRUE(convection_current());
    return temperatures();
  };
  const std::vector<double> without = run(0.0);
  for (double t : without) ASSERT_TRUE(std::isfinite(t));
  EXPECT_EQ(run(std::nan("")), without);
  EXPECT_EQ(run(std::numeric_limits<double>::infinity()), without);
}

// Convection never computed, mixing length at its start value 1: the
// terms that divide by the convective quantities stay out, and the result
// is that of the radiative correction.
TEST_F(Tcorr, RadiativeModelWithTheMixingLengthSet) {
  start_on_eddington_law();
  ASSERT_EQ(conv.mixlth, 1.0);
  const std::vector<double> t0 = temperatures();
  grey::iterate(model_, 1);
  const std::vector<double> with_mixlth = temperatures();
  test_support::reset_library_state();
  start_on_eddington_law();
  conv.mixlth = 0.0;
  grey::iterate(model_, 1);
  EXPECT_EQ(temperatures(), with_mixlth);
  EXPECT_NE(with_mixlth, t0);
}

// Where all of the opacity scatters, absorption and emission carry no
// information on the temperature: the Lambda correction's diagonal sum is
// 0 and the correction counts as 0 (not teff/25).
TEST_F(Tcorr, NoLambdaCorrectionUnderPureScattering) {
  start_on_hopf_law();
  const std::vector<double> t0 = temperatures();
  tcorr(1, 0.0);
  ross(1, 0.0);
  radiap(1, 0.0);
  for (std::size_t i = 0; i < model_.quadrature.nu.size(); ++i) {
    grey::set_frequency(model_, model_.quadrature.nu[i]);
    trasol(1, 0);
    for (int j = 0; j < rhox.nrhox; ++j) abtot.alpha[j] = 1.0;
    const double w = model_.quadrature.weight[i];
    tcorr(2, w);
    ross(2, w);
    radiap(2, w);
  }
  ross(3, 0.0);
  radiap(3, 0.0);
  iter.iter = 1;
  tcorr(3, 0.0);
  // Above optical depth 20 (below it the flux-derivative correction
  // answers the transfer solution's deep flux).
  for (int j = 0; j < 66; ++j) {
    EXPECT_LT(std::abs(temp.t[j] - t0[j]), 1.0) << j;
  }
}

TEST_F(Tcorr, PrintsTheCorrectionTable) {
  test_support::ScratchDir dir;
  common::close_unit(6);
  ::setenv("FORT6", "listing", 1);
  start_on_hopf_law();
  iter.ifprnt[0] = 1;
  const std::vector<double> t0 = temperatures();
  grey::iterate(model_, 1);
  common::close_unit(6);
  ::unsetenv("FORT6");
  const std::string listing = test_support::read_file("listing");
  const std::string heading =
      "1\n\n\n0        RHOX        T      DTLAMB   DTSURF   DTFLUX      T1   CONV/TOTAL"
      "      ERROR     DERIV\n";
  ASSERT_EQ(listing.substr(0, heading.size()), heading);
  // One row per depth: I3, E12.4, F10.1, 4F9.1, 1X, E11.3, 1X, 2F10.3.
  std::vector<std::string> rows;
  for (std::size_t at = heading.size(); at < listing.size();) {
    const std::size_t end = listing.find('\n', at);
    rows.push_back(listing.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 72u);
  EXPECT_EQ(rows[0].substr(0, 3), "  1");
  EXPECT_EQ(rows[71].substr(0, 3), " 72");
  for (const std::string& r : rows) EXPECT_EQ(r.size(), 94u) << r;
  // The temperature column holds the temperatures before the correction.
  char t1[16];
  std::snprintf(t1, sizeof t1, "%10.1f", t0[0]);
  EXPECT_EQ(rows[0].substr(15, 10), t1);
  EXPECT_EQ(rows[0].substr(62, 11), "  0.000E+00");  // no convection
}

// The table byte for byte: the heading's records, then one record per
// depth and nothing after the last.  The columns that the records hold
// are formed here with the C library's conversions.
TEST_F(Tcorr, CorrectionTableByteForByte) {
  test_support::ScratchDir dir;
  common::close_unit(6);
  ::setenv("FORT6", "listing", 1);
  start_on_eddington_law();
  iter.ifprnt[0] = 3;
  const std::vector<double> t0 = temperatures();
  const std::vector<double> rhox0 = column_masses();
  grey::iterate(model_, 1);
  common::close_unit(6);
  ::unsetenv("FORT6");
  std::string want =
      "1\n\n\n0        RHOX        T      DTLAMB   DTSURF   DTFLUX      T1   CONV/TOTAL"
      "      ERROR     DERIV\n";
  const std::string listing = test_support::read_file("listing");
  for (int j = 0; j < rhox.nrhox; ++j) {
    const std::size_t at = want.size();
    char row[128];
    std::snprintf(row, sizeof row, "%3d%12.4E%10.1f", j + 1, rhox0[j], t0[j]);
    want += row;
    // The three parts of the correction as listed (F9.1 each).
    want += listing.substr(at + 25, 27);
    std::snprintf(row, sizeof row, "%9.1f %11.3E %10.3f%10.3f\n", tcorr_cache.t1[j], 0.0,
                  flux.flxerr[j], flux.flxdrv[j]);
    want += row;
  }
  EXPECT_EQ(listing, want);
}

}  // namespace
