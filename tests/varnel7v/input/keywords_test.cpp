// Keywords of the model deck that set the star, the switches, the
// iteration plan and the frequency set.
#include <gtest/gtest.h>

#include <cmath>

#include "common/powers.h"
#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

double tenth_power(double x) { return std::exp(2.30258509299405 * x); }

TEST_F(DeckTest, SeveralKeywordsOnOneCard) {
  read_deck("TEFF 5770. GRAVITY 4.44 LTE\nEND\n");
  EXPECT_EQ(teff.teff, 5770.0);
  EXPECT_EQ(flux.flux, 4.511793576966738e-6 * common::ipow(5770.0, 4));
  EXPECT_EQ(teff.grav, tenth_power(4.44));
  EXPECT_NEAR(teff.glog, 4.44, 1e-12);
  EXPECT_EQ(if_.nlteon, 0);
  EXPECT_EQ(rhox.nrhox, 0);
}

// The flux of the effective temperature is sigma Teff^4 / (4 pi).
TEST_F(DeckTest, TargetFluxIsStefanBoltzmannOverFourPi) {
  read_deck("TEFF 5777.\nEND\n");
  const double sigma = 5.670374e-5;
  const double pi = 3.14159265358979;
  // The factor is that of an older value of sigma, 5.6696e-5.
  EXPECT_NEAR(flux.flux / (sigma * std::pow(5777.0, 4) / (4 * pi)), 1.0, 2e-4);
}

TEST_F(DeckTest, GravityBelowTenIsALogarithm) {
  const std::pair<const char*, double> cases[] = {
      {"GRAVITY 27400.", 27400.0},
      {"GRAVITY 10", 10.0},
      {"GRAVITY 9.99", tenth_power(9.99)},
      {"GRAVITY -1.", tenth_power(-1.0)},
  };
  for (const auto& [card, grav] : cases) {
    SCOPED_TRACE(card);
    read_deck(std::string(card) + "\nEND\n");
    EXPECT_EQ(teff.grav, grav);
  }
}

TEST_F(DeckTest, OpacitySwitchesByName) {
  read_deck("OPACITY OFF HMINUS COOL\nOPACITY ON HEMINUSES LINES\nEND\n");
  std::array<std::int32_t, 20> expected = {1, 1, 0, 1, 1, 1, 1, 0, 0, 0,
                                           0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(if_.ifop, expected);
}

TEST_F(DeckTest, OpacityIfopSetsAllTwenty) {
  read_deck(
      "OPACITY IFOP 0 0 1 1 1 1 0 0 1 0 0 1 0 0 0 0 0 0 1 1\n"
      "END\n");
  std::array<std::int32_t, 20> expected = {0, 0, 1, 1, 1, 1, 0, 0, 1, 0,
                                           0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
  EXPECT_EQ(if_.ifop, expected);
}

TEST_F(DeckTest, AbundanceChangeAndScale) {
  read_deck("ABUNDANCE CHANGE 26 -4.5 6\nABUNDANCE SCALE 0.5\nEND\n");
  EXPECT_EQ(elem.abund[25], -4.5);
  EXPECT_EQ(elem.abund[5], 0.0);
  EXPECT_EQ(junk.xscale, 0.5);
}

TEST_F(DeckTest, IterationPlan) {
  read_deck("PRINT 1\nEND\n");
  EXPECT_EQ(iter.ifprnt[0], 1);
  EXPECT_EQ(iter.ifprnt[1], 2);
  read_deck("ITERATIONS 3 PUNCH 0 0 1 PRINT 4 3 0\nEND\n");
  EXPECT_EQ(iter.numits, 3);
  const std::array<std::int32_t, 15> punch = {0, 0, 1};
  EXPECT_EQ(iter.ifpnch, punch);
  const std::array<std::int32_t, 15> print = {4, 3, 0, 2, 2, 2, 2, 2,
                                              2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(iter.ifprnt, print);
  read_deck("ITERATIONS 15\nEND\n");
  EXPECT_EQ(iter.ifpnch[14], 1);
  EXPECT_EQ(iter.ifpnch[2], 0);
}

TEST_F(DeckTest, TitleTakesColumnsSevenToEighty) {
  const std::string text =
      "THE SUN  TEFF 5777 GRAVITY 4.44 OPACITY ON H1                          "
      "  |";
  ASSERT_EQ(text.size(), 74u);
  read_deck("TITLE " + text + "\nEND\n");
  std::string title;
  for (const text_cell& c : junk.title) title += c[0];
  EXPECT_EQ(title, text);
  EXPECT_EQ(junk.title[73], make_cell("|"));
  EXPECT_EQ(teff.teff, 0.0);
  // Wherever the word stands, the title is columns 7 to 80.
  read_deck("  TITLE THE SUN\nEND\n");
  title.clear();
  for (const text_cell& c : junk.title) title += c[0];
  EXPECT_EQ(title, "E THE SUN" + std::string(65, ' '));
}

TEST_F(DeckTest, RunSwitches) {
  read_deck(
      "SCATTERING OFF PRESSURE OFF MOLECULES ON\n"
      "CONVECTION ON 1.25 TURBULENCE ON 0.5 1. 0.3 2.\n"
      "NLTE\n"
      "END\n");
  EXPECT_EQ(if_.ifscat, 0);
  EXPECT_EQ(if_.ifpres, 0);
  EXPECT_EQ(if_.ifmol, 1);
  EXPECT_EQ(conv.ifconv, 1);
  EXPECT_EQ(conv.mixlth, 1.25);
  EXPECT_EQ(turbpr.ifturb, 1);
  EXPECT_EQ(turbpr.trbfdg, 0.5);
  EXPECT_EQ(turbpr.trbpow, 1.0);
  EXPECT_EQ(turbpr.trbsnd, 0.3);
  EXPECT_EQ(turbpr.trbcon, 2.0);
  EXPECT_EQ(if_.nlteon, 1);
  EXPECT_EQ(junk.wlte, make_cell("NLTE"));
  read_deck("CONVECTION OFF TURBULENCE OFF LTE CALL\nEND\n");
  EXPECT_EQ(conv.ifconv, 0);
  EXPECT_EQ(conv.mixlth, 1.0);
  EXPECT_EQ(turbpr.ifturb, 0);
  EXPECT_EQ(turbpr.trbcon, 0.0);
  EXPECT_EQ(junk.wlte, make_cell("LTE"));
}

// The next keyword is sought behind the larger of the word column of the
// SURFACE card and the number column of the continuation card: a word
// standing before the former is passed over.
TEST_F(DeckTest, SurfaceIntensityCosinesContinueOnTheNextCard) {
  read_deck(
      "SURFACE INTENSITY 3 1.0 0.5\n"
      "0.25 GRAVITY 4.0        TEFF 6000.\n"
      "END\n");
  EXPECT_EQ(if_.ifsurf, 2);
  EXPECT_EQ(mus.nmu, 3);
  EXPECT_EQ(mus.angle[0], 1.0);
  EXPECT_EQ(mus.angle[1], 0.5);
  EXPECT_EQ(mus.angle[2], 0.25);
  EXPECT_EQ(teff.grav, 0.0);
  // TEFF reads its number from where the cosine ended: 4.0 first.
  EXPECT_EQ(teff.teff, 4.0);
  read_deck("SURFACE FLUX\nEND\n");
  EXPECT_EQ(if_.ifsurf, 1);
  EXPECT_EQ(mus.nmu, 1);
}

TEST_F(DeckTest, WavelengthGivesEqualSteps) {
  read_deck("WAVELENGTH 500. 0.01 510.\nEND\n");
  EXPECT_EQ(freset.ifwave, 1);
  EXPECT_EQ(freset.numnu, 1001);
  EXPECT_EQ(freset.nulo, 1);
  EXPECT_EQ(freset.nuhi, 1001);
  EXPECT_EQ(freset.wbegin, 500.0);
  EXPECT_EQ(freset.deltaw, 0.01);
  // Frequencies in Hz become nm.
  read_deck("WAVELENGTH 5.0E14 1.0E12 6.0E14\nEND\n");
  EXPECT_EQ(freset.numnu, 101);
  EXPECT_EQ(freset.wbegin, 2.99792458e17 / 5.0e14);
  EXPECT_EQ(freset.deltaw, 2.99792458e17 / 1.0e12);
  // Wavenumbers times 1e25 become nm: 20000 cm-1 is 500 nm.
  read_deck("WAVELENGTH 2.0E29 1.0E28 3.0E29\nEND\n");
  EXPECT_EQ(freset.numnu, 11);
  EXPECT_NEAR(freset.wbegin, 500.0, 1e-12);
  EXPECT_NEAR(freset.deltaw, 1.0e4, 1e-9);
}

TEST_F(DeckTest, ReadFrequenciesInAnyUnit) {
  read_deck(
      "READ FREQUENCIES 3 1 3 TESTSET\n"
      "3 2.0E29 0.5\n"
      "1 500.0 0.25\n"
      "2\n"
      "END\n");
  EXPECT_EQ(freset.numnu, 3);
  EXPECT_EQ(freset.nulo, 1);
  EXPECT_EQ(freset.nuhi, 3);
  EXPECT_EQ(freset.ifwave, 0);
  EXPECT_EQ(freset.freset[0], 2.99792458e17 / 500.0);
  EXPECT_EQ(freset.rcoset[0], 0.25);
  // An index alone on a card reads its value and weight as 0.0 there.
  EXPECT_TRUE(std::isinf(freset.freset[1]));
  EXPECT_EQ(freset.rcoset[1], 0.0);
  EXPECT_EQ(freset.freset[2], 2.0e29 * 2.9979248860408265e-15);
  EXPECT_EQ(freset.rcoset[2], 0.5);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(junk.freqid[i],
              make_cell(std::string_view("TESTSE").substr(i, 1)));
  }
}

// In a stream of decks the later deck's choice holds: a tabulated set after
// an equal-step one is used, and the other way round.
TEST_F(DeckTest, TheLaterDecksFrequencySetHolds) {
  const std::string tabulated = "READ FREQUENCIES 1 1 1 TABLE\n1 500.0 1.0\nEND\n";
  const std::string steps = "WAVELENGTH 500. 0.01 510.\nEND\n";
  read_deck(steps);
  read_deck(tabulated);
  EXPECT_EQ(freset.ifwave, 0);
  EXPECT_EQ(freset.numnu, 1);
  read_deck(steps);
  EXPECT_EQ(freset.ifwave, 1);
  EXPECT_EQ(freset.numnu, 1001);
}

TEST_F(DeckTest, EndOfTheSpectrumProgramsDeckLeavesAnEmptyModel) {
  rhox.nrhox = 5;
  EXPECT_EQ(read_deck("END\n"), "");
  EXPECT_EQ(rhox.nrhox, 0);
}

TEST_F(DeckTest, EndOfTheIterationsDecksEndsTheRun) {
  EXPECT_EXIT(read_deck("END\n", 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(listing(), "");
}

TEST_F(DeckTest, CorrectionOffClearsTheFluxErrors) {
  rhox.nrhox = 2;
  flux.flxerr = {1.0, 2.0, 3.0};
  flux.flxdrv = {4.0, 5.0, 6.0};
  read_deck("CORRECTION OFF\nEND\n");
  EXPECT_EQ(if_.ifcorr, 0);
  EXPECT_EQ(flux.flxerr[1], 0.0);
  EXPECT_EQ(flux.flxdrv[0], 0.0);
  EXPECT_EQ(flux.flxerr[2], 3.0);
}

}  // namespace
