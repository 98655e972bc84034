// CHANGE and SCALE: interpolation of the model in store onto new
// column-mass points or a new optical-depth grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

// A tabulated model of n points whose temperature, pressure, electron
// density and departure coefficients are linear in the column mass, which
// the interpolation reproduces exactly; the opacity is constant, so that
// the Rosseland optical depth is kappa rhox.  The radiation pressure is
// prad_slope rhox.
std::string linear_model(int n, double kappa, double prad_slope = 0.0) {
  std::string deck = "READ DECK " + std::to_string(n) + "\n";
  for (int j = 0; j < n; ++j) {
    const double r = 0.01 * (j + 1);
    char card[100];
    std::snprintf(card, sizeof card, "%.4f %.4f %.4f %.4f %.4f %.6f 0.\n", r,
                  4000.0 + 1000.0 * r, 1.0e4 * r, 1.0e12 * r, kappa,
                  prad_slope * r);
    deck += card;
  }
  return deck;
}

TEST_F(DeckTest, ChangeInterpolatesOntoNewColumnMasses) {
  read_deck(linear_model(50, 2.0) +
            "CHANGE 4 0.015 0.1234\n0.25 0.4999 TEFF 5000.\nBEGIN\n");
  ASSERT_EQ(rhox.nrhox, 4);
  const double points[] = {0.015, 0.1234, 0.25, 0.4999};
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    const double r = points[j];
    EXPECT_EQ(rhox.rhox[j], r);
    EXPECT_EQ(conv.vconv[j], r);
    EXPECT_NEAR(temp.t[j], 4000.0 + 1000.0 * r, 1e-9);
    EXPECT_NEAR(state.p[j], 1.0e4 * r, 1e-9);
    EXPECT_NEAR(state.xne[j] / (1.0e12 * r), 1.0, 1e-12);
    EXPECT_NEAR(abross.abross[j], 2.0, 1e-12);
    EXPECT_NEAR(bhyd.bhyd[5][j], 1.0, 1e-12);
    EXPECT_EQ(conv.dltdlp[j], bhyd.bhyd[5][j]);
  }
}

TEST_F(DeckTest, ChangeOntoTheOldPointsKeepsTheModel) {
  std::string change = "CHANGE 3 0.01 0.02 0.03\n";
  read_deck(linear_model(3, 1.0) + change + "BEGIN\n");
  EXPECT_EQ(temp.t[0], 4010.0);
  EXPECT_EQ(temp.t[2], 4030.0);
}

// With a constant opacity kappa the old model's optical depth is kappa
// rhox (but 0.0 at the top); interpolated onto a grid of optical depths
// below the second point the model is that of rhox = tau / kappa, and
// nothing else changes without a new Teff and gravity.
TEST_F(DeckTest, ScaleOntoTheModelsOwnOpticalDepths) {
  const double kappa = 2.0;
  read_deck("TEFF 5000. GRAVITY 4.\n" + linear_model(40, kappa) +
            "SCALE 30 -1.0 0.02\nBEGIN\n");
  EXPECT_EQ(rhox.nrhox, 30);
  EXPECT_EQ(abross.tauros[0], 0.0);
  EXPECT_NEAR(abross.tauros[10], kappa * 0.11, 1e-12);
  EXPECT_EQ(teff.teff, 5000.0);
  EXPECT_EQ(teff.grav, std::exp(2.30258509299405 * 4.0));
  EXPECT_EQ(state.ptotal[3], 0.0);
  for (int j = 0; j < 30; ++j) {
    SCOPED_TRACE(j);
    const double r = std::pow(10.0, -1.0 + 0.02 * j) / kappa;
    EXPECT_NEAR(rhox.rhox[j] / r, 1.0, 1e-12);
    EXPECT_NEAR(temp.t[j], 4000.0 + 1000.0 * r, 1e-9);
    EXPECT_NEAR(state.p[j], 1.0e4 * r, 1e-9);
  }
}

// A new Teff scales the temperatures by teff1 / teff and the radiation
// pressures by its fourth power; the pressures are integrated anew, so
// that the column above each point weighs its pressure under the new
// gravity.
TEST_F(DeckTest, ScaleToAnotherTemperatureAndGravity) {
  const double kappa = 2.0;
  read_deck("TEFF 5000. GRAVITY 4.\n" + linear_model(40, kappa, 0.5) +
            "SCALE 30 -1.0 0.02 5500. 4.5\nBEGIN\n");
  const double r4 = 1.1 * 1.1 * 1.1 * 1.1;
  EXPECT_EQ(teff.teff, 5500.0);
  EXPECT_NEAR(teff.glog, 4.5, 1e-12);
  EXPECT_NEAR(flux.flux / (4.511793576966738e-6 * std::pow(5500.0, 4)), 1.0,
              1e-15);
  for (int j = 0; j < 30; ++j) {
    SCOPED_TRACE(j);
    const double tau = std::pow(10.0, -1.0 + 0.02 * j);
    EXPECT_NEAR(abross.tauros[j] / tau, 1.0, 1e-13);
    EXPECT_NEAR(temp.t[j] / (1.1 * (4000.0 + 1000.0 * tau / kappa)), 1.0,
                1e-12);
    EXPECT_NEAR(rad.prad[j] / (r4 * 0.5 * tau / kappa), 1.0, 1e-9);
    EXPECT_NEAR(rhox.rhox[j] * teff.grav / (state.ptotal[j] - pzero.pzero),
                1.0, 1e-13);
  }
  // The same Teff and gravity only interpolate.
  const StateRecord scaled = state;
  read_deck("SCALE 30 -1.0 0.02 5500. 4.5\nBEGIN\n");
  EXPECT_EQ(state.ptotal, scaled.ptotal);
}

// Without a gravity the new one is 10^0.0 = 1 cm/s2.
TEST_F(DeckTest, ScaleWithoutAGravity) {
  read_deck("TEFF 5000. GRAVITY 4.\n" + linear_model(40, 2.0) +
            "SCALE 30 -1.0 0.02 6000.\nBEGIN\n");
  EXPECT_EQ(teff.grav, 1.0);
  EXPECT_EQ(teff.glog, 0.0);
  EXPECT_EQ(teff.teff, 6000.0);
  for (int j = 0; j < 30; ++j) {
    EXPECT_NEAR(rhox.rhox[j] / (state.ptotal[j] - pzero.pzero), 1.0, 1e-13);
  }
}

}  // namespace
