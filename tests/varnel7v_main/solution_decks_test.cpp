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
// steps is its own continuum and lists and punches the residual 1.
TEST_F(SolutionDecks, PointsWithoutFluxHaveTheResidualOne) {
  const std::string text = replaced(deck("zero-flux-residual.deck"),
                                    "\nBEGIN", "\nPUNCH 0 2\nBEGIN");
  const auto run = run_program("varnel7v", text, {"FORT7=dense.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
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

// Absorption and transfer solutions that are no finite numbers stop the
// run before anything is listed or punched from them, naming the
// frequency point and the depth: an opacity-distribution file of +Infinity
// gives an infinite line absorption; one of 10^308 gives optical depths
// that overflow; a 1000 K top layer without the molecular equilibrium,
// whose collision-induced H2 absorption is 1.7e22 cm2/g, makes the optical
// depth repeat in binary64 below it, and so does one made 31 decades
// denser (flux, intensities and the full solution alike).
TEST_F(SolutionDecks, ValuesThatAreNotNumbersStop) {
  test_support::write_odf("odf308.bin", {300.0, 600.0},
                          [](int, int, int, int) { return 308.0; });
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
    const std::string punch =
        std::filesystem::exists("fort.7") ? read_file("fort.7") : "";
    EXPECT_TRUE(flux_cards(punch).empty()) << punch;
    EXPECT_FALSE(holds_no_number(punch)) << punch;
  }
}

}  // namespace
