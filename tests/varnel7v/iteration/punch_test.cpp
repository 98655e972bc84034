// The punch file: the punched model deck byte for byte, its cards read back
// by the deck reader and punched again, the surface-spectrum cards, and the
// cards that would not read back.
#include "varnel7v/iteration/punch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hand_model.h"
#include "iteration_fixture.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/iteration/putout.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/run_outcome.h"

namespace {

using iteration_test::IterationTest;
using namespace varnel7v;

// The abundance cards of the start table, Z = 3..99 six to a card.
std::string abundance_cards() {
  const ElemRecord start;
  std::string text;
  for (int z = 3; z <= 99; ++z) {
    if ((z - 3) % 6 == 0) {
      if (z > 3) text += "\n";
      text += " ABUNDANCE CHANGE";
    }
    char pair[400];  // room for any double in %7.2f
    std::snprintf(pair, sizeof pair, "%3d%7.2f", z, start.abund[z - 1]);
    text += pair;
  }
  return text + "\n";
}

const std::string title80 =
    "TITLE THREE-DEPTH TEST MODEL" + std::string(52, ' ') + "\n";

TEST_F(IterationTest, PunchedDeckOfAHandSetModel) {
  iteration_test::set_hand_model();
  punch_model_deck();
  const std::string abundances = abundance_cards();
  // Seventeen cards, the last with element 99 alone.
  EXPECT_EQ(abundances.substr(0, abundances.find('\n') + 1),
            " ABUNDANCE CHANGE  3 -10.88  4 -10.89  5  -9.44  6  -3.48"
            "  7  -3.99  8  -3.11\n");
  EXPECT_EQ(
      abundances.substr(abundances.rfind('\n', abundances.size() - 2) + 1),
      " ABUNDANCE CHANGE 99 -20.00\n");
  const std::string expected =
      "TEFF   5777. GRAVITY 4.440 NLTE\n" + title80 +
      " OPACITY IFOP 1 1 1 1 1 1 0 0 1 0 0 1 0 0 0 0 0 0 0 0\n"
      " CONVECTION ON   1.25 TURBULENCE OFF  0.00  0.00  0.00  0.00\n"
      "ABUNDANCE SCALE   1.000 ABUNDANCE CHANGE 1 0.911 2 0.089\n" +
      abundances +
      "READ DECK6  3 RHOX,T,P,XNE,ABROSS,ACCRAD,VTURB\n"
      " 1.50000000E-04   4500.0 1.250E+01 1.200E+10 1.000E-03 5.000E-01 "
      "1.500E+05\n"
      " 2.00000000E-02   5800.0 1.650E+03 3.400E+12 2.500E-01 7.500E-01 "
      "1.500E+05\n"
      " 3.00000000E+00   9000.0 2.500E+05 5.600E+15 1.500E+01 1.250E+00 "
      "2.000E+05\n"
      "PRADK 1.2340E-01\n"
      "READ DEPARTURE COEFFICIENTS  3 RHOX  BHYD 1-6  BMIN\n"
      " 1.5000E-04   0.5000   0.7500   0.9000   0.9500   0.9800   0.9900   "
      "0.8000\n"
      " 2.0000E-02   0.9000   0.9500   0.9700   0.9800   0.9900   1.0000   "
      "0.9500\n"
      " 3.0000E+00   1.0000   1.0000   1.0000   1.0000   1.0000   1.0000   "
      "1.0000\n"
      "READ FREQUENCIES   3   1   3   TEST  \n"
      "    1   3.00000000E+15   1.00000000E+14    2   1.00000000E+15   "
      "5.00000000E+14\n"
      "    3   5.00000000E+14   2.50000000E+14\n"
      "BEGIN                    ITERATION   2 COMPLETED\n";
  EXPECT_EQ(punched(), expected);
  EXPECT_EQ(run_outcome.unreadable_cards, 0);
  EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

// A model at the limits, with values of many digits: 99 depths, a set of
// 500 frequencies, departure coefficients, convection and turbulence on.
void set_limit_model() {
  iteration_test::set_hand_model();
  iteration_test::set_title("LIMITS: 99 DEPTHS, 500 FREQUENCIES");
  rhox.nrhox = 99;
  for (int j = 0; j < 99; ++j) {
    const double x = j / 98.0;
    rhox.rhox[j] = 1.2345678912e-5 * std::exp(13.0 * x);
    temp.t[j] = 3712.34567 + 9123.4567 * x * x;
    state.p[j] = 27542.287 * rhox.rhox[j] * (1.0 - 0.01 * x);
    state.xne[j] = 3.3333333e9 * std::exp(15.0 * x);
    abross.abross[j] = 4.4444444e-4 * std::exp(11.0 * x);
    rad.accrad[j] = 1.7777777 * (1.0 + x);
    turbpr.vturb[j] = 1.23456e5 + 5.0e4 * x;
    for (int i = 0; i < 6; ++i) {
      bhyd.bhyd[i][j] = 0.6123456 + 0.3876 * x + 0.001234 * i;
    }
    bhyd.bmin[j] = 0.9876543 - 0.1 * x;
  }
  pzero.pradk0 = 0.123456789;
  conv.mixlth = 1.4142;
  turbpr.ifturb = 1;
  turbpr.trbfdg = 0.25;
  turbpr.trbpow = 0.5;
  turbpr.trbsnd = 0.75;
  turbpr.trbcon = 1.5;
  junk.xscale = 0.316;
  elem.abund[0] = 0.92;
  elem.abund[1] = 0.0787;
  elem.abund[25] = -4.54;
  freset.numnu = 500;
  freset.nulo = 3;
  freset.nuhi = 497;
  for (int nu = 0; nu < 500; ++nu) {
    freset.freset[nu] = 3.1234567891e16 * std::exp(-0.0137 * nu);
    freset.rcoset[nu] = 1.23456789e13 * (1.0 + std::sin(0.1 * nu) * 0.5);
  }
  iter.iter = 15;
}

struct Precision {
  const char* quantity;
  double (*original)(int);  // value of entry i in the snapshot
  double (*read_back)(int);
  int count;
  bool relative;
  double half_unit;  // half a unit of the last printed digit
};

RhoxRecord rhox0;
TempRecord temp0;
StateRecord state0;
AbrossRecord abross0;
RadRecord rad0;
TurbprRecord turbpr0;
BhydRecord bhyd0;
PzeroRecord pzero0;
FresetRecord freset0;
TeffRecord teff0;
ElemRecord elem0;
ConvRecord conv0;
JunkRecord junk0;

}  // namespace

// A punched deck read back by the deck reader and punched again is the same
// deck, and the model it gives agrees with the one punched to the precision
// of the printed fields.
TEST_F(IterationTest, PunchedDeckReadsBackAndPunchesTheSame) {
  set_limit_model();
  punch_model_deck();
  const std::string first = punched();
  ASSERT_EQ(run_outcome.unreadable_cards, 0) << errors();
  rhox0 = rhox, temp0 = temp, state0 = state, abross0 = abross, rad0 = rad;
  turbpr0 = turbpr, bhyd0 = bhyd, pzero0 = pzero, freset0 = freset;
  teff0 = teff, elem0 = elem, conv0 = conv, junk0 = junk;

  test_support::reset_library_state();
  deck(first);
  readin(20);
  iter.iter = 15;  // the deck does not carry the iteration
  punch_model_deck();
  EXPECT_EQ(punched(), first);

  const Precision table[] = {
      {"RHOX", [](int j) { return rhox0.rhox[j]; },
       [](int j) { return rhox.rhox[j]; }, 99, true, 5e-9},
      {"T", [](int j) { return temp0.t[j]; }, [](int j) { return temp.t[j]; },
       99, false, 0.05},
      {"P", [](int j) { return state0.p[j]; }, [](int j) { return state.p[j]; },
       99, true, 5e-4},
      {"XNE", [](int j) { return state0.xne[j]; },
       [](int j) { return state.xne[j]; }, 99, true, 5e-4},
      {"ABROSS", [](int j) { return abross0.abross[j]; },
       [](int j) { return abross.abross[j]; }, 99, true, 5e-4},
      {"ACCRAD", [](int j) { return rad0.accrad[j]; },
       [](int j) { return rad.accrad[j]; }, 99, true, 5e-4},
      {"VTURB", [](int j) { return turbpr0.vturb[j]; },
       [](int j) { return turbpr.vturb[j]; }, 99, true, 5e-4},
      {"BHYD", [](int k) { return bhyd0.bhyd[k % 6][k / 6]; },
       [](int k) { return bhyd.bhyd[k % 6][k / 6]; }, 6 * 99, false, 5e-5},
      {"BMIN", [](int j) { return bhyd0.bmin[j]; },
       [](int j) { return bhyd.bmin[j]; }, 99, false, 5e-5},
      {"PRADK0", [](int) { return pzero0.pradk0; },
       [](int) { return pzero.pradk0; }, 1, true, 5e-5},
      {"FRESET", [](int nu) { return freset0.freset[nu]; },
       [](int nu) { return freset.freset[nu]; }, 500, true, 5e-9},
      {"RCOSET", [](int nu) { return freset0.rcoset[nu]; },
       [](int nu) { return freset.rcoset[nu]; }, 500, true, 5e-9},
      {"TEFF", [](int) { return teff0.teff; }, [](int) { return teff.teff; }, 1,
       false, 0.5},
      {"GLOG", [](int) { return teff0.glog; }, [](int) { return teff.glog; }, 1,
       false, 5e-4},
      {"MIXLTH", [](int) { return conv0.mixlth; },
       [](int) { return conv.mixlth; }, 1, false, 5e-3},
      {"TURBULENCE", [](int) { return turbpr0.trbfdg + 2 * turbpr0.trbsnd; },
       [](int) { return turbpr.trbfdg + 2 * turbpr.trbsnd; }, 1, false, 1e-12},
      {"XSCALE", [](int) { return junk0.xscale; },
       [](int) { return junk.xscale; }, 1, false, 5e-4},
      {"ABUND H, HE", [](int z) { return elem0.abund[z]; },
       [](int z) { return elem.abund[z]; }, 2, false, 5e-4},
      {"ABUND LI..ES", [](int z) { return elem0.abund[z + 2]; },
       [](int z) { return elem.abund[z + 2]; }, 97, false, 5e-3},
  };
  for (const Precision& q : table) {
    for (int i = 0; i < q.count; ++i) {
      const double a = q.original(i);
      const double b = q.read_back(i);
      const double tolerance = q.half_unit * (q.relative ? std::fabs(a) : 1.0);
      EXPECT_LE(std::fabs(b - a), tolerance * (1 + 1e-9))
          << q.quantity << " entry " << i + 1 << ": " << a << " read back as "
          << b;
    }
  }
  EXPECT_EQ(rhox.nrhox, 99);
  EXPECT_EQ(freset.numnu, 500);
  EXPECT_EQ(freset.nulo, 3);
  EXPECT_EQ(freset.nuhi, 497);
  EXPECT_EQ(if_.nlteon, 1);
  EXPECT_EQ(conv.ifconv, 1);
  EXPECT_EQ(turbpr.ifturb, 1);
  for (int i = 0; i < 74; ++i) EXPECT_EQ(junk.title[i], junk0.title[i]);
}

// Every kind of card that would not read back: named on standard error by
// its line in the punch file and the quantity, counted, and punched as its
// layout makes it; the END of the stream then ends the run with status 1.
TEST_F(IterationTest, CardsThatWouldNotReadBack) {
  struct Case {
    void (*spoil)();
    const char* report;  // on standard error
    const char* card;    // the card as punched
  };
  const Case cases[] = {
      {[] { temp.t[1] = 1.2e7; },
       "card 25: T(2) = 1.2e+07 does not fit its field",
       " 2.00000000E-02********* 1.650E+03 3.400E+12 2.500E-01 7.500E-01 "
       "1.500E+05"},
      {[] { state.p[1] = -1650.0; },
       "card 25: P(2) = -1650 runs into the field before it",
       " 2.00000000E-02   5800.0-1.650E+03 3.400E+12 2.500E-01 7.500E-01 "
       "1.500E+05"},
      {[] { state.xne[0] = 1.0e-40; },
       "card 24: XNE(1) = 1e-40 has an exponent the deck reader drops",
       " 1.50000000E-04   4500.0 1.250E+01 1.000E-40 1.000E-03 5.000E-01 "
       "1.500E+05"},
      {[] { abross.abross[2] = std::nan(""); },
       "card 26: ABROSS(3) = nan is not finite",
       " 3.00000000E+00   9000.0 2.500E+05 5.600E+15       NaN 1.250E+00 "
       "2.000E+05"},
      {[] { bhyd.bhyd[3][0] = 1.0e-5; },
       "card 29: BHYD(1,4) = 1e-05 prints as zero",
       " 1.5000E-04   0.5000   0.7500   0.9000   0.0000   0.9800   0.9900   "
       "0.8000"},
      {[] { rhox.rhox[0] = -1.5e-4; },
       "card 24: RHOX(1) = -0.00015 is negative: the deck reader takes it as a "
       "logarithm",
       "-1.50000000E-04   4500.0 1.250E+01 1.200E+10 1.000E-03 5.000E-01 "
       "1.500E+05"},
      {[] { elem.abund[25] = -100.5; },
       "card 9: ABUND(26) = -100.5 runs into the field before it",
       " ABUNDANCE CHANGE 21  -8.94 22  -7.05 23  -8.04 24  -6.37 25  -6.65 "
       "26-100.50"},
      {[] { if_.ifop[0] = -1; },
       "card 3: IFOP(1) = -1 runs into the field before it",
       " OPACITY IFOP-1 1 1 1 1 1 0 0 1 0 0 1 0 0 0 0 0 0 0 0"},
      {[] { freset.freset[1] = 0.0; },
       "card 33: FRESET(2) = 0 is no frequency in Hz to the deck reader",
       "    1   3.00000000E+15   1.00000000E+14    2   0.00000000E+00   "
       "5.00000000E+14"},
      {[] { rhox.nrhox = 1; },
       "card 23: NRHOX = 1 is below the 2 depth points the deck reader needs",
       "READ DECK6  1 RHOX,T,P,XNE,ABROSS,ACCRAD,VTURB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    test_support::reset_library_state();
    iteration_test::set_hand_model();
    c.spoil();
    punch_model_deck();
    const std::string deck_text = punched();
    EXPECT_NE(deck_text.find(std::string(c.card) + "\n"), std::string::npos)
        << deck_text;
    const std::string err = errors();
    EXPECT_NE(err.find(c.report), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(run_outcome.unreadable_cards, 1);
  }
  // The stream's END card ends the run with status 1.
  deck("END\n");
  EXPECT_EXIT(readin(1), ::testing::ExitedWithCode(1),
              "1 punched card\\(s\\) would not read back");
  run_outcome.unreadable_cards = 0;
  EXPECT_EXIT(readin(1), ::testing::ExitedWithCode(0), "");
}

// The FLUX cards of a surface spectrum are checked as cards read by their
// columns: a number that is not finite or a field of asterisks is named on
// standard error by the card's line in the punch file and counted as a card
// of the deck is.  The deck reader's scanner never reads them, so a flux of
// 1e-53 (an exponent it would drop) is no fault.
TEST_F(IterationTest, FluxCardsThatHoldNoNumber) {
  struct Case {
    double wave, hsurf, contin, resid;
    const char* report;  // on standard error; "" for none
    const char* card;    // the card as punched
  };
  const Case cases[] = {
      {299.79, 2.5e-5, 0.0, std::nan(""),
       "card 1: RESID(7) = nan is not finite; the card will not read back",
       "FLUX    7   299.79        1.000000E+15   2.5000E-05   0.0000E+00"
       "       NaN"},
      {299.79, 2.5e-5, 1.0e-30, 2.5e25,
       "card 1: RESID(7) = 2.5e+25 does not fit its field; the card will not "
       "read back",
       "FLUX    7   299.79        1.000000E+15   2.5000E-05   1.0000E-30"
       "**********"},
      {2.0e6, 2.5e-5, 2.5e-5, 1.0,
       "card 1: WAVE(7) = 2e+06 does not fit its field",
       "FLUX    7*********        1.000000E+15   2.5000E-05   2.5000E-05"
       "   1.00000"},
      {299.79, 3.6272e-53, 3.6272e-53, 1.0, "",
       "FLUX    7   299.79        1.000000E+15   3.6272E-53   3.6272E-53"
       "   1.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    test_support::reset_library_state();
    iteration_test::set_hand_model();
    freq.freq = 1e15;
    freset.nuhi = 7;
    punch_spectrum_point(7, c.wave, c.hsurf, c.contin, c.resid, {});
    EXPECT_EQ(punched(), std::string(c.card) + "\nFLUX\n");
    const std::string err = errors();
    const bool reported = *c.report != '\0';
    EXPECT_EQ(run_outcome.unreadable_cards, reported ? 1 : 0) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), reported ? 1 : 0)
        << err;
    if (reported) {
      EXPECT_NE(err.find(c.report), std::string::npos) << err;
    }
  }
}

// The PRADK card is read for its number alone, from column 1: a minus sign
// right behind the word reads as the number's sign, so a negative pressure
// at the top is no card that fails to read back.
TEST_F(IterationTest, NegativePressureAtTheTopReadsBack) {
  iteration_test::set_hand_model();
  pzero.pradk0 = -0.1234;
  punch_model_deck();
  const std::string first = punched();
  EXPECT_NE(first.find("\nPRADK-1.2340E-01\n"), std::string::npos) << first;
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(run_outcome.unreadable_cards, 0);

  test_support::reset_library_state();
  deck(first);
  readin(20);
  EXPECT_NEAR(pzero.pradk0, -0.1234, 1e-15);
}

namespace {

// The ABUNDANCE SCALE card of a punched deck, and the deck without it.
std::string scale_card(const std::string& deck_text) {
  const std::size_t at = deck_text.find("ABUNDANCE SCALE");
  return deck_text.substr(at, deck_text.find('\n', at) - at);
}
std::string without_scale_card(const std::string& deck_text) {
  const std::size_t at = deck_text.find("ABUNDANCE SCALE");
  return deck_text.substr(0, at) +
         deck_text.substr(deck_text.find('\n', at) + 1);
}

// The card as three decimals give it ("%7.3f"), the form of every deck.
std::string fixed_scale_card(double xscale) {
  char field[400];  // room for any double in %7.3f
  std::snprintf(field, sizeof field, "%7.3f", xscale);
  return "ABUNDANCE SCALE " + std::string(field) +
         " ABUNDANCE CHANGE 1 0.911 2 0.089";
}

}  // namespace

// The abundance scale over its range: where three decimals read back within
// 0.5 per cent the card keeps them byte for byte; where they do not (a
// metal-poor star) the seven columns hold an exponent form that the deck
// reader reads back within 0.5 per cent, and the rest of the card and of
// the deck keep their places and bytes.  Read back and punched again, the
// deck is the same.  A scale that no seven columns give back is named.
TEST_F(IterationTest, AbundanceScaleReadsBackWithinHalfAPerCent) {
  struct Case {
    double xscale;
    const char* field;   // columns 17..23 of the card
    const char* report;  // on standard error, or nullptr
  };
  const Case cases[] = {
      // Three decimals that read back: the cards of every deck so far.
      {1.0, "  1.000", nullptr},
      {0.5, "  0.500", nullptr},
      {0.316, "  0.316", nullptr},
      {0.1, "  0.100", nullptr},
      {0.05, "  0.050", nullptr},
      {0.001, "  0.001", nullptr},
      {0.0, "  0.000", nullptr},
      {10.0, " 10.000", nullptr},
      {100.0, "100.000", nullptr},
      {999.9994, "999.999", nullptr},
      {-0.5, " -0.500", nullptr},
      // Three decimals more than 0.5 per cent off, or none at all.
      {0.0316228, "3.16E-2", nullptr},   // [M/H] = -1.5
      {0.0031623, "3.16E-3", nullptr},   // [M/H] = -2.5, read as 0.003
      {0.0001, "1.00E-4", nullptr},      // [M/H] = -4, printed as 0.000
      {1e-5, "1.00E-5", nullptr},
      {0.0005, "5.00E-4", nullptr},
      {0.0995, "9.95E-2", nullptr},      // 0.100 is 0.503 per cent off
      {1000.0, "1.00E+3", nullptr},      // eight columns in fixed form
      {98765.4, "9.88E+4", nullptr},
      {3.3e-9, "3.30E-9", nullptr},
      // Two-digit exponents leave two significant digits.
      {1e-10, "1.0E-10", nullptr},
      {2.5e-37, "2.5E-37", nullptr},
      {1.2e12, "1.2E+12", nullptr},
      // No seven columns read back: the fixed form, named.
      {3.16e-10, "  0.000", "XSCALE = 3.16e-10 prints as zero"},
      {1e-38, "  0.000", "XSCALE = 1e-38 prints as zero"},
      {1e38, "*******", "XSCALE = 1e+38 does not fit its field"},
      {-0.0031623, " -0.003",
       "XSCALE = -0.0031623 does not read back within 0.5 per cent"},
  };
  iteration_test::set_hand_model();
  punch_model_deck();
  const std::string rest = without_scale_card(punched());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    test_support::reset_library_state();
    iteration_test::set_hand_model();
    junk.xscale = c.xscale;
    punch_model_deck();
    const std::string first = punched();
    const std::string card = scale_card(first);
    EXPECT_EQ(card, "ABUNDANCE SCALE " + std::string(c.field) +
                        " ABUNDANCE CHANGE 1 0.911 2 0.089");
    EXPECT_EQ(without_scale_card(first), rest);
    const std::string err = errors();
    if (c.report != nullptr) {
      EXPECT_NE(err.find(std::string("card 5: ") + c.report), std::string::npos)
          << err;
      EXPECT_EQ(run_outcome.unreadable_cards, 1);
      continue;
    }
    EXPECT_EQ(err, "");
    EXPECT_EQ(run_outcome.unreadable_cards, 0);
    if (std::string(c.field).find('E') == std::string::npos) {
      EXPECT_EQ(card, fixed_scale_card(c.xscale));
    }

    test_support::reset_library_state();
    deck(first);
    readin(20);
    EXPECT_LE(std::fabs(junk.xscale - c.xscale), 0.005 * std::fabs(c.xscale))
        << junk.xscale;
    EXPECT_EQ(elem.abund[0], 0.911);
    EXPECT_EQ(elem.abund[1], 0.089);
    iter.iter = 2;  // the deck does not carry the iteration
    punch_model_deck();
    EXPECT_EQ(punched(), first);
  }
}
