// Decks at the edges of the model iteration, run end to end: a hot star
// whose hydrogen-helium equilibrium needs a second start, a model without
// flux, and the absorption and transfer solutions that are not numbers,
// which stop the run naming the frequency point and the depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/odf_writer.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "varnel7v_main/decks.h"
#include "varnel7v_main/model_listing.h"

namespace {

using test_support::deck;
using test_support::deck_path;
using test_support::holds_no_number;
using test_support::last_model_table;
using test_support::lines_of;
using test_support::read_file;
using test_support::run_program;

// The deck with `from` (which it holds once) replaced by `to`.
std::string replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  return text.replace(at, from.size(), to);
}

bool whole_number(const std::string& text, int& value) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  for (std::size_t i = first; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  value = std::stoi(text);
  return true;
}

// A flux line of the spectrum table (I5, F11.3, 1P, E13.4, 0P, F12.5,
// F10.3, 1P, E20.6, E13.4, 0P, F12.5, F10.3, F9.5, I6, F6.2, I5): the
// point's number at both ends.
struct FluxLine {
  int nu = 0;
  std::string text;
  std::string hsurf, resid;
};

std::vector<FluxLine> flux_lines(const std::string& listing) {
  std::vector<FluxLine> found;
  for (const std::string& line : lines_of(listing)) {
    int first = 0, last = 0;
    if (line.size() != 132 || !whole_number(line.substr(0, 5), first) ||
        !whole_number(line.substr(127, 5), last) || first != last) {
      continue;
    }
    found.push_back({first, line, line.substr(71, 13), line.substr(106, 9)});
  }
  return found;
}

// The step lines of the spectrum table (61X, F10.8, 1P, E13.4, 0P, F12.5,
// F10.3, F9.5, I6, F6.2): one per opacity step of a point.
std::vector<std::string> step_lines(const std::string& listing) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(listing)) {
    if (line.size() == 127 && line.find_first_not_of(' ') == 61) {
      found.push_back(line);
    }
  }
  return found;
}

// The FLUX cards that hold a point (not the closing card of a spectrum).
std::vector<std::string> flux_cards(const std::string& punch) {
  std::vector<std::string> cards;
  for (const std::string& card : lines_of(punch)) {
    if (card.starts_with("FLUX") && card.size() > 4) cards.push_back(card);
  }
  return cards;
}

class SolutionDecks : public ::testing::Test {
 protected:
  test_support::ScratchDir dir_;
};

// 35000 K, log g 4.44 from the grey start: the equilibrium of convection's
// thermodynamics (run with convection off too) diverges at the top from
// the equation of state's densities and is solved again from Saha's
// ratios; the model comes through 15 iterations with every flux error
// below 5 per cent.
TEST_F(SolutionDecks, HotStarWhoseEquilibriumNeedsASecondStart) {
  const auto run = run_program("varnel7v", deck("convection-newton-35000K.deck"),
                               {"FORT7=hot.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("ITERATION 15"), std::string::npos);
  const auto model = last_model_table(run.out);
  ASSERT_EQ(model.size(), 72u);
  for (std::size_t j = 0; j < model.size(); ++j) {
    EXPECT_LT(std::fabs(model[j].flxerr), 5.0) << "depth " << j + 1;
  }
  for (const std::string& line : lines_of(run.out)) {
    EXPECT_FALSE(holds_no_number(line)) << line;
  }
  EXPECT_TRUE(read_file("hot.punch").ends_with("ITERATION  15 COMPLETED\n"));
}

// A model so dense that no flux leaves it: every point without opacity
// steps is its own continuum and lists and punches the residual 1, and
// where neither radiation nor convection carries flux the convective
// fraction of the correction and model tables is 0.
TEST_F(SolutionDecks, PointsWithoutFluxHaveTheResidualOne) {
  const std::string text = replaced(deck("zero-flux-residual.deck"),
                                    "\nBEGIN", "\nPUNCH 0 2\nBEGIN");
  const auto run = run_program("varnel7v", text, {"FORT7=dense.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : lines_of(run.out)) {
    EXPECT_FALSE(holds_no_number(line)) << line;
  }
  const auto lines = flux_lines(run.out);
  EXPECT_EQ(lines.size(), 2u * 999u);  // 50 to 20010 nm in steps of 20
  for (const FluxLine& l : lines) {
    EXPECT_FALSE(holds_no_number(l.text)) << l.text;
    EXPECT_EQ(l.hsurf, "   1.0000E-30") << l.text;
    EXPECT_EQ(l.resid, "  1.00000") << l.text;
  }
  const auto cards = flux_cards(read_file("dense.punch"));
  EXPECT_EQ(cards.size(), 999u);
  for (const std::string& card : cards) {
    EXPECT_FALSE(holds_no_number(card)) << card;
    EXPECT_TRUE(card.ends_with("   1.0000E-30   0.0000E+00   1.00000")) << card;
  }
}

// Opacity steps at points whose continuum carries no flux: a 3500 K star's
// surface spectrum at 1 to 12 nm (a continuum of 0 at 6 nm, of -0 at 7 nm),
// the zero-flux model with its lines in steps (every continuum 0), and a
// solar model with LINESCAT over 50 nm to 20 um, whose second iteration
// gives fluxes below zero at the shortest wavelengths.  Each run ends with
// status 0 and every step line, flux line and FLUX card holds numbers: a
// point whose continuum is 0 has the residual 1, and a flux that is not
// positive is listed as 1e-30.
TEST_F(SolutionDecks, OpacityStepsOverAContinuumWithoutFlux) {
  const std::string sun =
      "TEFF 5777. GRAVITY 4.44 LTE\n"
      "TITLE SUN, LINES IN STEPS\n"
      "ITERATIONS 2\n"
      "PRINT 0 2\n"
      "PUNCH 0 2\n"
      "CONVECTION ON 1.25\n"
      "OPACITY ON LINESCAT\n"
      "WAVELENGTH 50. 20. 20000.\n"
      "CALCULATE 72 -6.875 0.125\n"
      "BEGIN\n"
      "END\n";
  struct Case {
    const char* what;
    std::string deck;
    std::vector<double> edges;  // of the opacity-distribution records, nm
    double strongest;           // log10 opacity of step 1, 0.3 less a step
    std::size_t points;
    std::vector<std::string> zero_continuum;  // cards with continuum 0
    bool no_flux_anywhere;  // every card: flux 1e-30, continuum 0
  };
  const std::string no_flux =
      "   1.0000E-30   0.0000E+00   1.00000";
  const Case cases[] = {
      {"cool star, surface flux", deck("odf-zero-continuum-surface.deck"),
       {0.5, 10.0, 20.0}, 1.0, 12,
       {"FLUX    6     6.00        4.996541E+16" + no_flux,
        "FLUX    7     7.00        4.282749E+16   2.5197-322  -0.0000E+00"
        "   1.00000"},
       false},
      {"zero-flux model",
       replaced(deck("zero-flux-residual.deck"), "ITERATIONS 2",
                "ITERATIONS 1\nPRINT 2\nPUNCH 2\nOPACITY ON LINES"),
       {40.0, 20100.0}, 1.0, 999, {}, true},
      {"sun, LINESCAT", sun, {40.0, 20100.0}, -1.0, 999, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double strongest = c.strongest;
    test_support::write_odf(
        "odf.bin", c.edges,
        [=](int, int, int, int n) { return strongest - 0.3 * (n - 1); });
    const auto run = run_program("varnel7v", c.deck,
                                 {"FORT9=odf.bin", "FORT7=steps.punch"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = flux_lines(run.out);
    EXPECT_EQ(lines.size(), c.points);
    for (const FluxLine& l : lines) {
      EXPECT_FALSE(holds_no_number(l.text)) << l.text;
    }
    const auto steps = step_lines(run.out);
    EXPECT_GE(steps.size(), 2 * c.points);
    for (const std::string& l : steps) {
      EXPECT_FALSE(holds_no_number(l)) << l;
    }
    const auto cards = flux_cards(read_file("steps.punch"));
    EXPECT_EQ(cards.size(), c.points);
    for (const std::string& card : cards) {
      EXPECT_FALSE(holds_no_number(card)) << card;
      if (c.no_flux_anywhere) {
        EXPECT_TRUE(card.ends_with(no_flux)) << card;
      }
    }
    for (const std::string& card : c.zero_continuum) {
      EXPECT_NE(std::find(cards.begin(), cards.end(), card), cards.end())
          << card;
    }
  }
}

// A 3500 K star iterated over a set at 1 to 12 nm: the model's Planck
// function lies below the floor of the transfer's source function at every
// frequency and depth, so the set carries no flux and the fluxes the
// transfer gives are made by that floor.  The run stops after the frequency
// loop and before the temperature correction (which took the temperatures
// to 1e47 K), saying why; nothing of the correction is listed and no deck
// is punched.
TEST_F(SolutionDecks, ASetThatCarriesNoFluxStopsBeforeTheCorrection) {
  test_support::write_odf(
      "odf.bin", {0.5, 10.0, 20.0},
      [](int, int, int, int n) { return 1.0 - 0.3 * (n - 1); });
  const auto run = run_program(
      "varnel7v",
      replaced(deck("odf-zero-continuum-surface.deck"), "SURFACE FLUX\n", ""),
      {"FORT9=odf.bin", "FORT7=none.punch"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "varnel7v: no frequency of the set carries flux: at points 1 to 12 "
            "(2.99792e+17 to 2.49827e+16 Hz) the Planck function lies below "
            "1e-38 erg/cm2/s/Hz/sr at every depth, so the temperature "
            "correction has no flux to correct\n");
  EXPECT_TRUE(run.out.ends_with(" NO FREQUENCY OF THE SET CARRIES FLUX\n"));
  EXPECT_EQ(flux_lines(run.out).size(), 12u);
  EXPECT_EQ(run.out.find("DTLAMB"), std::string::npos);
  const std::string punch = read_file("none.punch");
  EXPECT_EQ(flux_cards(punch).size(), 12u);
  EXPECT_EQ(punch.find("BEGIN"), std::string::npos);
  EXPECT_FALSE(holds_no_number(run.out + punch));
}

// Absorption and transfer solutions that are no finite numbers stop the
// run before anything is listed or punched from them, naming the
// frequency point and the depth: an opacity-distribution file of +Infinity
// gives an infinite line absorption; one of 10^308 gives optical depths
// that overflow, also in the hot layers alone below a top of optical depth
// below 1, where the intensities come from the fixed grid and the flux
// hnu(1) that the transfer leaves alone is finite; a 1000 K top layer
// without the molecular equilibrium, whose collision-induced H2 absorption
// is 1.7e22 cm2/g, makes the optical depth repeat in binary64 below it, and
// so does one made 31 decades denser (flux, intensities and the full
// solution alike).
TEST_F(SolutionDecks, ValuesThatAreNotNumbersStop) {
  test_support::write_odf("odf308.bin", {300.0, 600.0},
                          [](int, int, int, int) { return 308.0; });
  // 10^308 only from the temperature node 10^3.84 K up: the optical depth
  // stays below 1 above the hot layers, so the intensities come from the
  // fixed grid, and the flux hnu(1) there is the continuum's.
  test_support::write_odf(
      "odf308-hot.bin", {300.0, 600.0},
      [](int, int, int it, int) { return it >= 10 ? 308.0 : -10.0; });
  const std::string opaque_top = replaced(
      deck("repeated-optical-depth.deck"),
      " 1.00000000E+00   1000.0 1.000E+03 1.000E+06",
      " 1.00000000E+00   1000.0 1.000E+34 1.000E+06");
  const std::string repeat =
      " NO FINITE SURFACE VALUE AT FREQUENCY POINT   1 OPTICAL DEPTH STOPS "
      "INCREASING AT DEPTH  3\n";
  const std::string repeat_error =
      "at frequency point 1 (7.49481e+12 Hz): the surface ";
  struct Case {
    const char* what;
    std::string deck;
    std::string odf;
    std::string listing_end;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"infinite line opacity", deck("odf-infinite-opacity-surface.deck"),
       deck_path("odf-infinite-opacity.bin"),
       " INFINITE ABSORPTION AT DEPTH  1 OF FREQUENCY POINT   1\n",
       {"absorption inf cm2/g is not finite at depth 1 of frequency point 1 "
        "(7.49481e+14 Hz)"}},
      {"line opacity 10^308", deck("odf-infinite-opacity-surface.deck"),
       "odf308.bin",
       " NO FINITE SURFACE VALUE AT FREQUENCY POINT   1 OPTICAL DEPTH STOPS "
       "INCREASING AT DEPTH  5\n",
       {"the transfer at frequency point 1 (7.49481e+14 Hz): the surface "
        "flux is not a number;",
        "the optical depth stops increasing at depth 5, where it is not a "
        "number"}},
      {"line opacity 10^308 in the hot layers, intensities",
       replaced(deck("odf-infinite-opacity-surface.deck"), "\nSURFACE FLUX",
                "\nSURFACE INTENSITY 2 1. 0.5"),
       "odf308-hot.bin",
       " NO FINITE SURFACE VALUE AT FREQUENCY POINT   1 OPTICAL DEPTH STOPS "
       "INCREASING AT DEPTH 25\n",
       {"the transfer at frequency point 1 (7.49481e+14 Hz): the surface "
        "intensity is not a number;",
        "the optical depth stops increasing at depth 25, where it is "
        "0.307578"}},
      {"repeated optical depth", deck("repeated-optical-depth.deck"), "",
       repeat,
       {repeat_error + "flux is not a number;",
        "the optical depth stops increasing at depth 3, where it is "
        "9.27002e+22"}},
      {"a top 31 decades denser, flux", opaque_top, "", repeat,
       {repeat_error + "flux is not a number;",
        "the optical depth stops increasing at depth 3, where it is "}},
      {"a top 31 decades denser, intensities",
       replaced(opaque_top, "SURFACE FLUX", "SURFACE INTENSITY 2 1. 0.5"), "",
       repeat, {repeat_error + "intensity is not a number;"}},
      {"a top 31 decades denser, full solution",
       replaced(opaque_top, "SURFACE FLUX", "SURFACE OFF"), "", repeat,
       {repeat_error + "flux is not a number;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("fort.7");
    std::vector<std::string> env;
    if (!c.odf.empty()) env.push_back("FORT9=" + c.odf);
    const auto run = run_program("varnel7v", c.deck, env);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("varnel7v: ")) << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    for (const std::string& e : c.errors) {
      EXPECT_NE(run.err.find(e), std::string::npos) << run.err;
    }
    EXPECT_TRUE(run.out.ends_with(c.listing_end)) << run.out.substr(
        run.out.size() - std::min<std::size_t>(run.out.size(), 300));
    EXPECT_TRUE(flux_lines(run.out).empty());
    EXPECT_TRUE(step_lines(run.out).empty());
    const std::string punch =
        std::filesystem::exists("fort.7") ? read_file("fort.7") : "";
    EXPECT_TRUE(flux_cards(punch).empty()) << punch;
    EXPECT_FALSE(holds_no_number(punch)) << punch;
  }
}

}  // namespace
