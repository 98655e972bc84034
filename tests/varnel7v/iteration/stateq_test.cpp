// The statistical equilibrium of hydrogen and H-minus in its limits: a
// radiation field equal to the Planck function keeps every level in
// equilibrium whatever the density, and collisions bring the levels to
// equilibrium as the electron density grows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "grey_atmosphere.h"
#include "common/units.h"
#include "support/library_state.h"
#include "support/scratch_dir.h"
#include "varnel7v/numerics/hopf_function.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/iteration/stateq.h"
#include "varnel7v/records/constants.h"

namespace {

using namespace varnel7v;

// The H-minus photodetachment cross-section: nothing below the binding
// energy 0.754 eV (1.645 microns), a maximum of about 4e-17 cm2 near
// 850 nm (Wishart 1979, MNRAS 187, 59P).  The fit next to the threshold
// crosses zero at 1.8291e14 Hz, so between the threshold and there it is
// slightly negative (at most 1e-19 cm2).
TEST(StateqRates, HminusPhotodetachment) {
  EXPECT_EQ(hminus_photodetachment(1.8259e14), 0.0);
  EXPECT_LT(hminus_photodetachment(1.826e14), 0.0);
  EXPECT_GT(hminus_photodetachment(1.826e14), -1e-19);
  EXPECT_GT(hminus_photodetachment(1.8292e14), 0.0);
  // The fit above 2.111e14 Hz starts there.
  const double high = 2.111e14;
  EXPECT_EQ(hminus_photodetachment(high),
            ((((4.808e11 / high) * 1e30 - 5.519e27) / high + 1.481e13) / high + 0.005358) /
                    high + 6.801e-20);
  double peak = 0.0, at = 0.0;
  for (double nm = 300.0; nm < 1600.0; nm += 1.0) {
    const double s = hminus_photodetachment(constants::c_light_nm / nm);
    if (s > peak) {
      peak = s;
      at = nm;
    }
  }
  EXPECT_NEAR(peak, 4e-17, 0.2e-17);
  EXPECT_NEAR(at, 850.0, 50.0);
}

// Detailed balance of the collision rates: with the equilibrium
// populations n_i ~ i^2 exp(-I (1 - 1/i^2) / kT), n_i C_ik = n_k C_ki.
TEST(StateqRates, CollisionsInDetailedBalance) {
  const double t = 7000.0, tkev = constants::k_boltzmann_ev * t;
  const HydrogenCollisions q = hydrogen_collision_rates(t, tkev, 1e13);
  auto population = [&](int level) {
    return level * level * std::exp(-13.595 * (1.0 - 1.0 / (level * level)) / tkev);
  };
  for (int i = 1; i <= 8; ++i) {
    EXPECT_GT(q[i - 1][i - 1], 0.0);
    for (int k = i + 1; k <= 8; ++k) {
      EXPECT_NEAR(population(i) * q[i - 1][k - 1] / (population(k) * q[k - 1][i - 1]), 1.0,
                  1e-12) << i << "-" << k;
    }
  }
  // Every rate is proportional to the electron density.
  const HydrogenCollisions q2 = hydrogen_collision_rates(t, tkev, 2e13);
  EXPECT_DOUBLE_EQ(q2[1][4], 2.0 * q[1][4]);
}

// Radiative sums of one depth at temperature t for the mean intensity
// j(nu), with hydrogenic cross-sections in Kramers' form
// sigma_n = 2.815e29 / (n^5 nu^3) above the edge of level n.
StateqCache radiative_sums(double t, double (*j)(double nu, double t)) {
  StateqCache sums;
  const double hkt = constants::h_planck / (constants::k_boltzmann * t);
  const int count = 4000;
  const double lo = 5e13, hi = 2e16;
  const double step = std::log(hi / lo) / (count - 1);
  for (int i = 0; i < count; ++i) {
    const double nu = lo * std::exp(step * i);
    const double ehvkt = std::exp(-nu * hkt);
    const double jnu = j(nu, t);
    RatePoint p;
    p.freq = nu;
    p.rcowt = nu * step * (i == 0 || i == count - 1 ? 0.5 : 1.0);
    for (int n = 2; n <= 6; ++n) {
      const double edge = 3.28805e15 / (n * n);
      p.hcont[n - 2] = nu >= edge ? 2.815e29 / (std::pow(n, 5) * nu * nu * nu) : 0.0;
    }
    p.hminbf = hminus_photodetachment(nu);
    p.n = 1;
    p.jnu = std::span(&jnu, 1);
    p.ehvkt = std::span(&ehvkt, 1);
    p.hkt = std::span(&hkt, 1);
    p.t = std::span(&t, 1);
    add_rate_point(p, sums);
  }
  return sums;
}

double planck(double nu, double t) {
  const double x = nu * constants::h_planck / (constants::k_boltzmann * t);
  return constants::planck_coefficient * std::pow(nu / 1e15, 3) / std::expm1(x);
}
double darkness(double, double) { return 0.0; }

std::array<double, 6> departures(const StateqCache& s, double t, double xne) {
  std::array<double, 6> ik{}, ki{};
  for (int i = 0; i < 6; ++i) {
    ik[i] = s.qradik[i][0];
    ki[i] = s.qradki[i][0];
  }
  return hydrogen_departures(
      hydrogen_collision_rates(t, constants::k_boltzmann_ev * t, xne), ik, ki);
}

TEST(StateqRates, PlanckRadiationKeepsEquilibriumAtAnyDensity) {
  for (double t : {5000.0, 8000.0, 15000.0}) {
    const StateqCache s = radiative_sums(t, planck);
    // Recombination balances photoionization to the 4e-6 by which the
    // Planck coefficient 0.0147439 falls short of 2 h / c^2.
    for (int i = 1; i < 6; ++i) {
      EXPECT_GT(s.qradik[i][0], 0.0);
      EXPECT_NEAR(s.qradki[i][0] / s.qradik[i][0], 1.0, 5e-6) << t << " level " << i + 1;
    }
    for (double xne : {1e4, 1e8, 1e12, 1e16, 1e20}) {
      const std::array<double, 6> b = departures(s, t, xne);
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(b[i], 1.0, 1e-5) << t << " K, ne " << xne << ", level " << i + 1;
      }
      // H-minus: attachment equals detachment.
      const HminusCollisions c = hminus_collision_rates(t, xne, 1.0, 1e12, 1e12);
      const double bmin = (s.qrdkhm[0] + c.qelect + c.qassoc + c.qcharg) /
                          (s.qrdhmk[0] + c.qelect + c.qassoc + c.qcharg);
      EXPECT_NEAR(bmin, 1.0, 1e-5);
    }
  }
}

TEST(StateqRates, CollisionsBringEquilibriumWithoutRadiation) {
  const double t = 8000.0;
  const StateqCache s = radiative_sums(t, darkness);
  std::vector<double> worst;
  for (double xne : {1e8, 1e11, 1e14, 1e17, 1e20}) {
    const std::array<double, 6> b = departures(s, t, xne);
    double w = 0.0;
    for (double x : b) {
      EXPECT_TRUE(std::isfinite(x));
      w = std::max(w, std::abs(x - 1.0));
    }
    worst.push_back(w);
  }
  EXPECT_GT(worst.front(), 1.0);   // recombination alone overpopulates
  for (std::size_t i = 1; i < worst.size(); ++i) EXPECT_LT(worst[i], worst[i - 1]) << i;
  EXPECT_LT(worst.back(), 1e-3);
}

}  // namespace

// ---- the routine -------------------------------------------------------------

namespace routine {

class Stateq : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    common::close_unit(6);
    ::setenv("FORT6", "listing", 1);
    grey::start(model_, grey::standard_depths(), [&](double tau) {
      return grey::temperature_of(model_.quadrature,
                                  3.0 * grey::target(model_) * (tau + q_(tau)), model_.teff);
    });
    for (int j = 0; j < rhox.nrhox; ++j) {
      state.xne[j] = 1e13 * std::sqrt(rhox.rhox[j] / rhox.rhox[0]);
      bhyd.xnfph[0][j] = 1e3 * state.xne[j];
      bhyd.xnfph[1][j] = state.xne[j];
    }
  }
  void TearDown() override {
    common::close_unit(6);
    ::unsetenv("FORT6");
  }

  // One iteration's integrals with the statistical equilibrium.
  void integrate() {
    stateq(1, 0.0);
    for (std::size_t i = 0; i < model_.quadrature.nu.size(); ++i) {
      grey::set_frequency(model_, model_.quadrature.nu[i]);
      trasol(1, 0);
      stateq(2, model_.quadrature.weight[i]);
    }
  }

  // The listing of a finishing call, by records.
  std::vector<std::string> finish() {
    stateq(3, 0.0);
    common::close_unit(6);
    const std::string text = test_support::read_file("listing");
    std::vector<std::string> records;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      records.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return records;
  }

  test_support::ScratchDir dir_;
  grey::Model model_;
  hopf::HopfFunction q_;
};

// Where the radiation field has thermalized, every level is in equilibrium;
// near the surface the radiation field is diluted and the levels depart.
TEST_F(Stateq, EquilibriumWhereTheRadiationFieldIsThermal) {
  iter.ifprnt.fill(0);
  integrate();
  finish();
  for (int j = 0; j < rhox.nrhox; ++j) {
    const bool thermal = model_.kappa * rhox.rhox[j] > 20.0;
    for (int l = 0; l < 6; ++l) {
      EXPECT_GT(bhyd.bhyd[l][j], 0.0);
      if (thermal) {
        EXPECT_NEAR(bhyd.bhyd[l][j], 1.0, 1e-3) << j << " level " << l + 1;
      }
    }
    if (thermal) {
      EXPECT_NEAR(bhyd.bmin[j], 1.0, 1e-3) << j;
    }
  }
  EXPECT_GT(std::abs(bhyd.bhyd[1][0] - 1.0), 0.01);
}

// The H-minus rows and the hydrogen table are always listed; the headings
// of the H-minus and rate tables from print level 1, the rates from 2.
TEST_F(Stateq, ListingByPrintLevel) {
  struct Case {
    int level;
    std::size_t records;
  };
  // H-minus: 7 heading records, 72 rows; rates: 8 heading records, two
  // rows per depth; hydrogen: 7 heading records, 72 rows.
  for (const Case c : {Case{0, 72 + 7 + 72}, Case{1, 7 + 72 + 8 + 7 + 72},
                       Case{2, 7 + 72 + 8 + 144 + 7 + 72}}) {
    SCOPED_TRACE(c.level);
    iter.iter = 1;
    iter.ifprnt[0] = c.level;
    integrate();
    const std::vector<std::string> records = finish();
    EXPECT_EQ(records.size(), c.records);
    const std::size_t first_row = c.level > 0 ? 7 : 0;
    EXPECT_EQ(records[first_row].size(), 87u);  // I5, 6E12.3, F10.4
    EXPECT_EQ(records[first_row].substr(0, 5), "    1");
    const std::string& last = records.back();
    EXPECT_EQ(last.substr(0, 10), "        72");
    EXPECT_EQ(last.size(), 82u);  // 8X, I2, E11.4, 1X, 6F10.4
    if (c.level == 2) {
      const std::size_t rates = 7 + 72 + 8;
      EXPECT_EQ(records[rates].substr(0, 6), "0    1");
      EXPECT_EQ(records[rates].size(), 6u + 12 * 6 + 6 + 8 * 6);
      EXPECT_EQ(records[rates + 1].size(), 6u + 21 * 6);
    }
    EXPECT_EQ(records[records.size() - 73].substr(15, 4), "RHOX");
  }
}

// The hydrogen table byte for byte, its rows formed here with the C
// library's conversions: it ends the listing, one record per depth after
// its heading.
TEST_F(Stateq, HydrogenTableByteForByte) {
  iter.ifprnt.fill(0);
  integrate();
  const std::vector<std::string> records = finish();
  const int n = rhox.nrhox;
  ASSERT_EQ(records.size(), static_cast<std::size_t>(2 * n + 7));
  const std::vector<std::string> heading = {
      "1", "", "", "", "",
      std::string(30, ' ') + "STATISTICAL EQUILIBRIUM FOR HYDROGEN",
      std::string(15, ' ') + "RHOX" + std::string(10, ' ') + "B1        B2        B3        "
                                                               "B4        B5        B6"};
  for (std::size_t r = 0; r < heading.size(); ++r) EXPECT_EQ(records[n + r], heading[r]) << r;
  for (int j = 0; j < n; ++j) {
    char row[128];
    std::snprintf(row, sizeof row, "%10d%11.4E %10.4f%10.4f%10.4f%10.4f%10.4f%10.4f", j + 1,
                  rhox.rhox[j], bhyd.bhyd[0][j], bhyd.bhyd[1][j], bhyd.bhyd[2][j],
                  bhyd.bhyd[3][j], bhyd.bhyd[4][j], bhyd.bhyd[5][j]);
    EXPECT_EQ(records[n + 7 + j], row) << j;
  }
}

// A coefficient that comes out as no number, or not positive, is not
// stored: the depth keeps its previous one and standard error names it.
TEST_F(Stateq, KeepsThePreviousCoefficientForNoNumberOrNotPositive) {
  iter.ifprnt.fill(0);
  integrate();
  stateq_cache.qrdhmk[3] = std::nan("");
  stateq_cache.qradik[2][10] = std::nan("");
  bhyd.bhyd[2][10] = 1.25;
  stateq_cache.qrdkhm[5] = -1e30;
  bhyd.bmin[3] = 0.7;
  bhyd.bmin[5] = 0.8;
  testing::internal::CaptureStderr();
  finish();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bhyd.bmin[3], 0.7);
  EXPECT_EQ(bhyd.bmin[5], 0.8);
  // A value that is not a number is called so.
  EXPECT_NE(errors.find("H-minus departure coefficient at depth 4 came out as "
                        "not a number; the previous value 0.7 is kept\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("H-minus departure coefficient at depth 6 came out as -"),
            std::string::npos)
      << errors;
  EXPECT_EQ(bhyd.bhyd[2][10], 1.25);
  EXPECT_NE(errors.find("hydrogen level 3 at depth 11 came out as not a number; "
                        "the previous value 1.25 is kept\n"),
            std::string::npos)
      << errors;
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_GT(bhyd.bmin[j], 0.0) << j;
    for (int l = 0; l < 6; ++l) EXPECT_TRUE(std::isfinite(bhyd.bhyd[l][j])) << j;
  }
}

// Without electrons at a depth no collision leaves level 1, which has no
// radiative rates either: its rate equation is empty and the system has no
// solution.  That depth keeps its previous coefficients (standard error
// names it); the others are solved.
TEST_F(Stateq, DepthWithoutElectronsKeepsItsCoefficients) {
  iter.ifprnt.fill(0);
  integrate();
  state.xne[4] = 0.0;
  for (int l = 0; l < 6; ++l) bhyd.bhyd[l][4] = 0.9 + 0.01 * l;
  testing::internal::CaptureStderr();
  finish();
  const std::string errors = testing::internal::GetCapturedStderr();
  for (int l = 0; l < 6; ++l) EXPECT_EQ(bhyd.bhyd[l][4], 0.9 + 0.01 * l) << l;
  EXPECT_NE(errors.find("hydrogen level 1 at depth 5"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("at depth 6"), std::string::npos) << errors;
  for (int j = 0; j < rhox.nrhox; ++j) {
    for (int l = 0; l < 6; ++l) EXPECT_GT(bhyd.bhyd[l][j], 0.0) << j;
  }
  EXPECT_NE(bhyd.bhyd[1][5], 1.0);  // solved
}
}  // namespace routine
