// The depth-grid keywords: tabulated models, departure coefficients,
// starting models integrated to hydrostatic equilibrium and the two
// re-griddings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

std::string format(const char* f, double a, double b, double c) {
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, f, a, b, c);
  return buffer;
}

TEST_F(DeckTest, ReadDeckWithMissingColumnsAndLogarithmicColumnMass) {
  read_deck(
      "READ DECK 3\n"
      "-3.5 4000. 10.0\n"
      "-2.5 5000. 100. 1.0E10 0.5 0.25 1.0E5 99.\n"
      "-1.5 6000. 1000. 1.0E11 1.5 0.75 2.0E5\n"
      "BEGIN\n");
  EXPECT_EQ(rhox.nrhox, 3);
  EXPECT_NEAR(rhox.rhox[0], std::pow(10.0, -3.5), 1e-15);
  EXPECT_NEAR(rhox.rhox[2], std::pow(10.0, -1.5), 1e-13);
  EXPECT_EQ(temp.t[0], 4000.0);
  EXPECT_EQ(state.p[0], 10.0);
  EXPECT_EQ(state.xne[0], 0.0);
  EXPECT_EQ(abross.abross[0], 0.0);
  EXPECT_EQ(rad.prad[0], 0.0);
  EXPECT_EQ(turbpr.vturb[0], 0.0);
  EXPECT_EQ(state.xne[1], 1.0e10);
  EXPECT_EQ(rad.prad[1], 0.25);
  EXPECT_EQ(turbpr.vturb[1], 1.0e5);
  EXPECT_EQ(pzero.pzero, 0.0);
  // A first column mass of exactly 0.0 is a column mass.
  read_deck("READ DECK 2\n0. 4000. 1.\n-1. 5000. 2.\nBEGIN\n");
  EXPECT_EQ(rhox.rhox[0], 0.0);
  EXPECT_EQ(rhox.rhox[1], -1.0);
}

// A model in hydrostatic equilibrium with a constant radiative
// acceleration a: the radiation pressure is a rhox, and the weight of the
// column, rhox g, carries the gas and the radiation pressure.
TEST_F(DeckTest, ReadDeck6IntegratesTheRadiativeAcceleration) {
  const double g = 27400.0;
  const double a = 5.0;
  std::string deck = "READ DECK6 72 RHOX,T,P,XNE,ABROSS,ACCRAD,VTURB\n";
  for (int j = 0; j < 72; ++j) {
    const double lgrhox = -4.0 + 0.08 * j;
    const double rhoxj = std::exp(2.30258509299405 * lgrhox);
    deck += format("%.2f 5000. %.12E", lgrhox, (g - a) * rhoxj, 0.0) +
            " 1.0E10 1.0 5.0 0.\n";
  }
  deck += "1.5\nBEGIN\n";
  read_deck(deck);
  ASSERT_EQ(rhox.nrhox, 72);
  for (int j = 0; j < 72; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(rad.accrad[j], a);
    EXPECT_NEAR(rad.prad[j] / (a * rhox.rhox[j]), 1.0, 1e-13);
    EXPECT_NEAR((state.p[j] + rad.prad[j]) / (rhox.rhox[j] * g), 1.0, 1e-11);
    EXPECT_EQ(pzero.pradk[j], rad.prad[j] + 1.5);
  }
  EXPECT_EQ(pzero.pradk0, 1.5);
  EXPECT_EQ(pzero.pzero, 0.0);
}

TEST_F(DeckTest, ReadDeckTakesTheTopTurbulentPressureOfThePreviousModel) {
  turbpr.pturb[0] = 7.0;
  read_deck("READ DECK 1\n1.0E-3 5000.\nBEGIN\n");
  EXPECT_EQ(pzero.pturb0, 7.0);
  EXPECT_EQ(pzero.pzero, 7.0);
}

TEST_F(DeckTest, ReadDepartureSetsTheDepthCount) {
  std::string deck = "READ DECK 72\n";
  for (int j = 0; j < 72; ++j)
    deck += format("%.2f 5000.\n", -4 + 0.05 * j, 0, 0);
  deck += "READ DEPARTURE 2\n";
  deck += "1.0E-3 0.5 0.6 0.7 0.8 0.9 1.1 1.2\n";
  deck += "2.0E-3 1.5 1.6 1.7 1.8 1.9 2.1 2.2 9.9\n";
  deck += "BEGIN\n";
  read_deck(deck);
  EXPECT_EQ(rhox.nrhox, 2);
  EXPECT_EQ(bhyd.bhyd[0][0], 0.5);
  EXPECT_EQ(bhyd.bhyd[5][0], 1.1);
  EXPECT_EQ(bhyd.bmin[0], 1.2);
  EXPECT_EQ(bhyd.bhyd[0][1], 1.5);
  EXPECT_EQ(bhyd.bmin[1], 2.2);
  EXPECT_EQ(bhyd.bhyd[6][0], 1.0);
  EXPECT_EQ(junk.wlte, make_cell("NLTE"));
  EXPECT_EQ(if_.nlteon, 1);
  // LTE restores the coefficients at the depths of the model.
  read_deck("LTE\nBEGIN\n");
  EXPECT_EQ(bhyd.bhyd[5][1], 1.0);
  EXPECT_EQ(bhyd.bmin[0], 1.0);
}

// The grey law runs between the limits of the exact (Hopf) solution,
// T^4 = 3/4 Teff^4 (tau + q(tau)) with q(0) = 1/sqrt(3) and q(infinity) =
// 0.710446, and the model is in hydrostatic equilibrium: the total
// pressure is the gas pressure plus that of the radiation, a T^4 / 3 in
// the deep layers, and the column above a point weighs its pressure less
// the radiation pressure at the top.
TEST_F(DeckTest, CalculateBuildsAGreyModel) {
  read_deck("TEFF 5777. GRAVITY 4.44 CALCULATE 72 -6.875 0.125\nBEGIN\n");
  ASSERT_EQ(rhox.nrhox, 72);
  EXPECT_NEAR(abross.tauros[0] / std::pow(10.0, -6.875), 1.0, 1e-12);
  EXPECT_NEAR(abross.tauros[71], 100.0, 1e-10);
  const double teff4 = std::pow(5777.0, 4);
  const double q0 = 1.0 / std::sqrt(3.0);
  EXPECT_NEAR(std::pow(temp.t[0], 4) / (0.75 * teff4 * q0), 1.0, 1e-3);
  EXPECT_NEAR(std::pow(temp.t[71], 4) / (0.75 * teff4) - 100.0, 0.710446, 1e-3);
  const double a = 7.5657e-15;  // radiation constant
  EXPECT_NEAR(pzero.pradk[0] / (a * teff4 / 6.0), 1.0, 1e-3);
  EXPECT_NEAR(pzero.pradk[71] / (a * std::pow(temp.t[71], 4) / 3.0), 1.0, 1e-3);
  for (int j = 0; j < 72; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR((state.p[j] + pzero.pradk[j]) / state.ptotal[j], 1.0, 1e-13);
    EXPECT_NEAR(rhox.rhox[j] * teff.grav / (state.ptotal[j] - pzero.pradk0),
                1.0, 1e-13);
    EXPECT_EQ(state.xne[j], 0.0);
    EXPECT_EQ(turbpr.vturb[j], 0.0);
  }
  EXPECT_EQ(pzero.pzero, pzero.pradk0);
  EXPECT_EQ(rad.prad[0], 0.0);
}

// A given temperature law on a log10 optical-depth column yields the model
// CALCULATE builds for the same law.
TEST_F(DeckTest, ReadStartingMatchesCalculate) {
  read_deck("TEFF 5777. GRAVITY 4.44 CALCULATE 40 -5.0 0.2\nBEGIN\n");
  const StateRecord calculated = state;
  const TempRecord grey = temp;
  std::string deck = "TEFF 5777. GRAVITY 4.44 READ STARTING 40\n";
  for (int j = 0; j < 40; ++j) {
    deck += format("%.1f %.14f\n", -5.0 + 0.2 * j, grey.t[j], 0);
  }
  deck += "BEGIN\n";
  deck_test::reset_records();
  read_deck(deck);
  ASSERT_EQ(rhox.nrhox, 40);
  for (int j = 0; j < 40; ++j) {
    EXPECT_NEAR(state.ptotal[j] / calculated.ptotal[j], 1.0, 1e-12);
  }
  // A first optical depth of exactly 0.0 is a log10 value.
  read_deck(
      "TEFF 5000. GRAVITY 4.\nREAD STARTING 2\n0. 5000.\n0.5 5500.\nBEGIN\n");
  EXPECT_EQ(abross.tauros[0], 1.0);
}

}  // namespace
