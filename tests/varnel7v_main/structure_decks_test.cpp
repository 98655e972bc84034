// Model decks whose structure once stopped the iteration: turbulent
// pressure at the surface of the hydrostatic integration, a turbulence law
// meeting a sound speed that is no number, a grey restart after
// temperatures too far off for hydrostatic equilibrium, and the convective
// rebuild of an F dwarf whose top is held up by the boundary pressure; and
// stars without a static model, which stop naming the cause.  Each deck
// runs as a user runs it, and the listing and punched deck say how far the
// model came.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "varnel7v_main/decks.h"
#include "varnel7v_main/model_listing.h"

namespace {

using test_support::deck;
using test_support::holds_no_number;
using test_support::lines_of;
using test_support::read_file;
using test_support::run_program;

// One listed iteration's model table: its column masses and flux errors
// (per cent) as printed.
struct ModelTable {
  std::vector<std::string> rhox;
  std::vector<double> flxerr;
};

// The model tables of the listing by iteration: after the heading
// " TEFF ... ITERATION n" (the title may hold the word too) and its two
// heading lines, one 132-column row per
// depth (I3, E10.3, ..., F14.3 at column 111, F8.3).
std::map<int, ModelTable> model_tables(const std::string& listing) {
  const auto lines = lines_of(listing);
  std::map<int, ModelTable> tables;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t at = l.rfind("ITERATION");
    if (!l.starts_with(" TEFF") || at == std::string::npos) continue;
    ModelTable& table = tables[std::stoi(l.substr(at + 9))];
    for (std::size_t k = i + 3; k < lines.size(); ++k) {
      const std::string& row = lines[k];
      if (row.size() != 132 ||
          std::stoi(row.substr(0, 3)) != static_cast<int>(table.rhox.size()) + 1) {
        break;
      }
      table.rhox.push_back(row.substr(3, 10));
      const std::string error = row.substr(110, 14);
      table.flxerr.push_back(error.find('*') != std::string::npos
                                 ? std::nan("")
                                 : std::stod(error));
    }
  }
  return tables;
}

// The largest |flux error| of a table; NaN when any is no number.
double worst_error(const ModelTable& table) {
  double worst = 0.0;
  for (double e : table.flxerr) {
    if (!(std::fabs(e) <= worst)) worst = std::isnan(e) ? e : std::fabs(e);
    if (std::isnan(worst)) break;
  }
  return worst;
}

class StructureDecks : public ::testing::Test {
 protected:
  test_support::ScratchDir dir_;
};

// Decks that come through 15 iterations to a good model: every flux error
// of the last iteration below 5 per cent, and the punched depth cards carry
// the deck's microturbulence.  One deck per test, so that they may run side
// by side.
struct TurbulentDeck {
  const char* deck;
  const char* vturb;  // the punched VTURB field, cm/s
};

void PrintTo(const TurbulentDeck& d, std::ostream* out) { *out << d.deck; }

class TurbulentModels : public ::testing::TestWithParam<TurbulentDeck> {
 protected:
  test_support::ScratchDir dir_;
};

TEST_P(TurbulentModels, ReachFluxConstancy) {
  const TurbulentDeck& c = GetParam();
  const auto run = run_program("varnel7v", deck(c.deck), {"FORT7=model.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto tables = model_tables(run.out);
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables.rbegin()->first, 15);
  const ModelTable& last = tables.rbegin()->second;
  ASSERT_EQ(last.flxerr.size(), 72u);
  EXPECT_LT(worst_error(last), 5.0);

  const auto punched = lines_of(read_file("model.punch"));
  std::size_t deck6 = 0;
  while (deck6 < punched.size() && !punched[deck6].starts_with("READ DECK6")) ++deck6;
  ASSERT_LT(deck6 + 72, punched.size());
  for (std::size_t j = 1; j <= 72; ++j) {
    const std::string& card = punched[deck6 + j];
    EXPECT_FALSE(holds_no_number(card)) << card;
    EXPECT_EQ(card.substr(card.size() - 9), c.vturb) << card;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decks, TurbulentModels,
    ::testing::Values(
        // The solar example with 1.5 km/s: from iteration 2 the turbulent
        // pressure at the surface exceeds the hydrostatic integration's
        // first guess.
        TurbulentDeck{"turbulence-example-1.5kms.deck", "1.500E+05"},
        TurbulentDeck{"turbulence-first-guess.deck", "2.000E+05"},
        // 9000 K, log g 1.5: the heat capacity of convection's
        // thermodynamics comes out negative at the top and its sound speed
        // is no number; the law, without a sound-speed term, must not take
        // it in.
        TurbulentDeck{"turbulence-nan-sound-speed.deck", "2.000E+05"}),
    // The deck's name without its extension, in letters, digits and '_'.
    [](const ::testing::TestParamInfo<TurbulentDeck>& info) {
      std::string name(info.param.deck);
      name.erase(name.rfind(".deck"));
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// A tabulated turbulent model with the pressures held (PRESSURE OFF) whose
// temperatures are too far off for hydrostatic equilibrium on the shifted
// depth scale: the first iteration restarts from the grey temperatures on
// the deck's column masses, and the second iteration runs on them.
TEST_F(StructureDecks, GreyRestartAfterTemperaturesFarOff) {
  const auto run = run_program("varnel7v", deck("grey-restart-after-failed-shift.deck"),
                               {"FORT7=model.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto tables = model_tables(run.out);
  ASSERT_EQ(tables.size(), 2u);
  // The restart keeps the deck's column masses (the first field of each
  // depth card), listed as E10.3.
  std::vector<std::string> deck_rhox;
  for (const std::string& card : lines_of(deck("grey-restart-after-failed-shift.deck"))) {
    double rhox = 0.0;
    if (card.starts_with(" ") && std::istringstream(card) >> rhox) {
      char listed[16];
      std::snprintf(listed, sizeof listed, "%10.3E", rhox);
      deck_rhox.push_back(listed);
    }
  }
  ASSERT_EQ(deck_rhox.size(), 72u);
  EXPECT_EQ(tables.at(1).rhox, deck_rhox);
  for (double e : tables.at(2).flxerr) EXPECT_TRUE(std::isfinite(e));

  // Every line of the listing (the flux line of each frequency point among
  // them, also where the surface flux is exactly 0) and of the punch holds
  // numbers only.
  for (const std::string& line : lines_of(run.out)) {
    EXPECT_FALSE(holds_no_number(line)) << line;
  }
  EXPECT_FALSE(holds_no_number(read_file("model.punch")));
}

// An F dwarf with convection (7000 K, log g 4.44): the convective rebuild
// of iteration 2 starts in the convection zone, not at the top where the
// boundary pressure makes a 1 per cent temperature rise look
// superadiabatic; the model comes through 15 iterations with its largest
// flux error below 5 per cent and still falling.
TEST_F(StructureDecks, ConvectiveRebuildOfAnFDwarf) {
  const auto run =
      run_program("varnel7v", deck("convective-rebuild-7000K.deck"), {"FORT7=model.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto tables = model_tables(run.out);
  ASSERT_EQ(tables.size(), 15u);
  EXPECT_GT(worst_error(tables.at(2)), 1000.0);  // the rebuild is due
  EXPECT_LT(worst_error(tables.at(15)), 5.0);
  EXPECT_LT(worst_error(tables.at(15)), worst_error(tables.at(14)));
  EXPECT_LT(worst_error(tables.at(14)), worst_error(tables.at(13)));
  EXPECT_FALSE(holds_no_number(read_file("model.punch")));
}

// Stars that have no static model on the integration's opacity: a 20000 K
// supergiant (log g 1.5) while its grey starting model is made, and a 7000 K
// one whose top lies far below the opacity table's pressures, so that the
// extrapolated opacity makes it super-Eddington, in the depth shift of its
// first iteration.  The run stops naming the depth and the cause, after the
// integration's dump.
TEST_F(StructureDecks, SuperEddingtonStarsStopNamingTheCause) {
  struct Case {
    const char* deck;
    const char* depth;  // the dump's J line
    const char* message;
  };
  const Case cases[] = {
      {"super-eddington-20000K-g1.5.deck", "0J       4.8000E+01\n",
       "varnel7v: hydrostatic integration failed at depth 48: the radiation pressure grows "
       "faster than the total pressure (radiative acceleration above gravity)\n"},
      {"low-pressure-opacity-7000K-g1.5.deck", "0J       2.0000E+00\n",
       "varnel7v: hydrostatic integration failed at depth 2: the radiation pressure grows "
       "faster than the total pressure (radiative acceleration above gravity)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    const auto run = run_program("varnel7v", deck(c.deck), {"FORT7=model.punch"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_NE(run.out.find(c.depth), std::string::npos);
  }
}

}  // namespace
