// The model-iteration program end to end: the example solar model from a
// starting temperature law, what its listing and punched deck say about it, streams of
// decks, the opacity-distribution steps, and every stop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/odf_writer.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "varnel7v_main/decks.h"
#include "varnel7v_main/model_listing.h"

namespace {

using test_support::last_model_table;
using test_support::lines_of;
using test_support::ModelRow;
using test_support::read_file;
using test_support::run_program;
using test_support::write_file;

const double target_flux = 4.511793576966738e-6 * std::pow(5777.0, 4);

std::string example_deck() {
  return read_file(std::string(SOURCE_DIR) + "/examples/sun-iteration.deck");
}

// The deck with the card that starts with `keyword` replaced by `card`.
std::string with_card(std::string deck, const std::string& keyword,
                      const std::string& card) {
  const std::size_t at = deck.find("\n" + keyword) + 1;
  const std::size_t end = deck.find('\n', at);
  return deck.replace(at, end - at, card);
}

// The deck with its starting model (the READ STARTING card and its depth
// cards) replaced by `cards`.
std::string with_start(std::string deck, const std::string& cards) {
  const std::size_t at = deck.find("\nREAD STARTING") + 1;
  const std::size_t end = deck.find("\nREAD FREQUENCIES") + 1;
  return deck.replace(at, end - at, cards);
}

// The deck without its closing END card: one deck of a stream.
std::string without_end(const std::string& deck) {
  return deck.substr(0, deck.rfind("END\n"));
}

// The weights of the frequency set of the example deck, by point.
std::vector<double> example_weights() {
  std::vector<double> weights;
  for (const std::string& line : lines_of(example_deck())) {
    std::istringstream in(line);
    int nu = 0;
    double wave = 0.0, weight = 0.0;
    if (in >> nu >> wave >> weight &&
        nu == static_cast<int>(weights.size()) + 1) {
      weights.push_back(weight);
    }
  }
  return weights;
}

class ProgramTest : public ::testing::Test {
 protected:
  test_support::ScratchDir dir_;
};

// The example: 15 iterations from the starting law with convection reach flux
// constancy to 1 per cent at every depth down to Rosseland depth 100 (the
// model goes on below it), and the punched model is in
// hydrostatic equilibrium: gas plus radiation pressure equal g times the
// column mass plus the radiation pressure at the top.
TEST_F(ProgramTest, SolarModelFromAStartingLaw) {
  const auto run = run_program("varnel7v", example_deck(), {"FORT7=sun.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto model = last_model_table(run.out);
  ASSERT_EQ(model.size(), 72u);
  EXPECT_NE(run.out.find("ITERATION 15"), std::string::npos);
  for (std::size_t j = 0; j < model.size(); ++j) {
    if (model[j].tauros > 100.0) break;
    EXPECT_LT(std::fabs(model[j].flxerr), 1.0) << "depth " << j + 1;
  }
  // The start leaves room below the photosphere: the deepest point stays
  // deep in the convection zone.
  EXPECT_GT(model.back().tauros, 100.0);
  // The deck's depth cards: rhox, t, p, xne, abross, accrad, vturb.
  const auto punched = lines_of(read_file("sun.punch"));
  std::size_t deck6 = 0;
  while (deck6 < punched.size() && !punched[deck6].starts_with("READ DECK6"))
    ++deck6;
  ASSERT_LT(deck6 + 73, punched.size());
  EXPECT_EQ(punched[deck6], "READ DECK6 72 RHOX,T,P,XNE,ABROSS,ACCRAD,VTURB");
  double pradk0 = 0.0;
  std::istringstream(punched[deck6 + 73].substr(5)) >> pradk0;
  const double grav = std::exp(2.30258509299405 * 4.44);
  double prad = 0.0, last_rhox = 0.0, last_accrad = 0.0;
  for (int j = 0; j < 72; ++j) {
    std::istringstream in(punched[deck6 + 1 + j]);
    double rhox, t, p, xne, abross, accrad, vturb;
    ASSERT_TRUE(in >> rhox >> t >> p >> xne >> abross >> accrad >> vturb);
    // The radiation pressure below the top: the integral of accrad.
    prad = j == 0 ? accrad * rhox
                  : prad + 0.5 * (accrad + last_accrad) * (rhox - last_rhox);
    last_rhox = rhox;
    last_accrad = accrad;
    EXPECT_NEAR(p + prad + pradk0, grav * rhox + pradk0,
                2e-3 * (grav * rhox + pradk0))
        << "depth " << j + 1;
    EXPECT_NEAR(t, model[j].t, 0.05 + 1e-9);
  }
  EXPECT_EQ(punched.back(), "BEGIN                    ITERATION  15 COMPLETED");
}

// The surface flux of the FLUX cards, summed with the weights of the set,
// is the target flux times 1 + the listed flux error at the surface.
TEST_F(ProgramTest, SurfaceFluxCardsSumToTheListedFlux) {
  const std::string deck =
      with_card(example_deck(), "PUNCH", "PUNCH 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2");
  const auto run = run_program("varnel7v", deck, {"FORT7=sun.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto weights = example_weights();
  ASSERT_EQ(weights.size(), 310u);
  double sum = 0.0;
  int cards = 0;
  for (const std::string& card : lines_of(read_file("sun.punch"))) {
    if (!card.starts_with("FLUX") || card.size() < 10) continue;
    std::istringstream in(card.substr(4));
    int nu = 0;
    double wave, freq, hsurf, contin, resid;
    ASSERT_TRUE(in >> nu >> wave >> freq >> hsurf >> contin >> resid) << card;
    EXPECT_EQ(nu, ++cards);
    EXPECT_EQ(resid, 1.0);
    sum += weights[nu - 1] * hsurf;
  }
  EXPECT_EQ(cards, 310);
  const auto model = last_model_table(run.out);
  ASSERT_FALSE(model.empty());
  EXPECT_NEAR(sum / (target_flux * (1.0 + model[0].flxerr / 100.0)), 1.0, 1e-4);
}

// A deck iterated in a stream gets the listing and the punched deck it gets
// alone: nothing of the deck before it leaks into it.
TEST_F(ProgramTest, TwoDecksInAStreamAsAlone) {
  std::string sun = with_card(example_deck(), "ITERATIONS", "ITERATIONS 2");
  sun = with_card(sun, "PRINT", "PRINT 2 2");
  sun = with_card(sun, "PUNCH", "PUNCH 1 2");
  std::string hot = with_card(sun, "TEFF", "TEFF 6500. GRAVITY 4.0");
  hot = with_card(hot, "TITLE", "TITLE A HOTTER STAR WITHOUT CONVECTION");
  hot = with_card(hot, "CONVECTION", "CONVECTION OFF");
  hot = with_start(hot, "CALCULATE 60 -6.5 0.14\n");
  const auto first = run_program("varnel7v", sun, {"FORT7=first.punch"});
  const auto second = run_program("varnel7v", hot, {"FORT7=second.punch"});
  const auto both =
      run_program("varnel7v", without_end(sun) + hot, {"FORT7=both.punch"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(both.out == first.out + second.out);
  EXPECT_TRUE(read_file("both.punch") ==
              read_file("first.punch") + read_file("second.punch"));
  EXPECT_EQ(last_model_table(second.out).size(), 60u);
}

// A deck without a depth keyword goes on iterating the model in store.
TEST_F(ProgramTest, ADeckWithoutDepthsContinuesTheModelInStore) {
  const std::string deck =
      without_end(with_card(example_deck(), "PUNCH",
                            "PUNCH 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")) +
      "ITERATIONS 2\nPRINT 1 1\nPUNCH 0 1\nBEGIN\nEND\n";
  const auto run = run_program("varnel7v", deck, {"FORT7=sun.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto model = last_model_table(run.out);
  ASSERT_EQ(model.size(), 72u);
  for (const ModelRow& r : model) {
    if (r.tauros > 100.0) break;
    EXPECT_LT(std::fabs(r.flxerr), 1.0);
  }
  EXPECT_NE(read_file("sun.punch").find("ITERATION   2 COMPLETED"),
            std::string::npos);
}

// The example cut to 2 iterations printed at the levels `print`, the
// second punched at level 1 (the model deck alone).
std::string two_iterations_punched(const std::string& print) {
  std::string deck = with_card(example_deck(), "ITERATIONS", "ITERATIONS 2");
  deck = with_card(deck, "PRINT", "PRINT " + print);
  return with_card(deck, "PUNCH", "PUNCH 0 1");
}

// The punched deck `punch` iterated once more with the pressures held as it
// gives them, its depth cards' Rosseland opacity scaled by `abross` and its
// radiative acceleration and radiation pressure at the top by `radiation`.
std::string held_pressure_deck(const std::string& punch, double abross,
                               double radiation) {
  std::string deck;
  bool depths = false;
  for (const std::string& card : lines_of(punch)) {
    if (card.starts_with("READ DECK6")) {
      depths = true;
      deck += card + "\n";
    } else if (card.starts_with("PRADK")) {
      depths = false;
      std::ostringstream top;
      top << std::uppercase << std::scientific << std::setprecision(6)
          << "PRADK " << std::stod(card.substr(5)) * radiation << "\n";
      deck += top.str();
    } else if (depths) {
      // RHOX, T, P, XNE, ABROSS, ACCRAD, VTURB.
      std::istringstream in(card);
      std::vector<std::string> v(7);
      for (std::string& x : v) in >> x;
      std::ostringstream scaled;
      scaled << std::uppercase << std::scientific << std::setprecision(6)
             << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " "
             << std::stod(v[4]) * abross << " " << std::stod(v[5]) * radiation
             << " " << v[6] << "\n";
      deck += scaled.str();
    } else if (card.starts_with("BEGIN")) {
      deck += "ITERATIONS 1\nPRINT 0\nPUNCH 1\nPRESSURE OFF\nBEGIN\nEND\n";
    } else {
      deck += card + "\n";
    }
  }
  return deck;
}

// The first line where two texts differ, for a failure message.
std::string first_difference(const std::string& a, const std::string& b) {
  const auto x = lines_of(a);
  const auto y = lines_of(b);
  for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const std::string l = i < x.size() ? x[i] : "(none)";
    const std::string r = i < y.size() ? y[i] : "(none)";
    if (l != r) {
      return "line " + std::to_string(i + 1) + ":\n  " + l + "\n  " + r;
    }
  }
  return "none";
}

// The finishing order of an iteration: the Rosseland mean and the radiation
// pressure are finished from this iteration's radiation field before the
// temperature correction, which moves the depths at fixed Rosseland depth
// with them.  With the pressures held as the deck gives them (PRESSURE OFF)
// nothing else reads the deck's Rosseland opacity, radiative acceleration
// or radiation pressure, so two decks that differ only there give the same
// iterated model byte for byte; a correction finished before them would
// take the deck's values instead.
TEST_F(ProgramTest, TheCorrectionTakesThisIterationsRosselandMeanAndRadiationPressure) {
  const auto first = run_program("varnel7v", two_iterations_punched("0 0"),
                                 {"FORT7=start.punch"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string punch = read_file("start.punch");
  const std::string deck = held_pressure_deck(punch, 1.0, 1.0);
  const std::string other = held_pressure_deck(punch, 3.0, 30.0);
  ASSERT_NE(deck, other);
  const auto a = run_program("varnel7v", deck, {"FORT7=a.punch"});
  const auto b = run_program("varnel7v", other, {"FORT7=b.punch"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string pa = read_file("a.punch");
  const std::string pb = read_file("b.punch");
  ASSERT_NE(pa.find("ITERATION   1 COMPLETED"), std::string::npos);
  EXPECT_TRUE(pa == pb)
      << "the iterated model depends on the Rosseland opacity or the "
         "radiation pressure that the deck brought: the temperature "
         "correction finished before ross or radiap; first difference at "
      << first_difference(pa, pb);
}

// A small deck: 20 depths, three frequencies, one iteration punched.
const std::string tiny_set =
    "READ FREQUENCIES 3 1 3 TINY\n1 400. 1.0E14 2 500. 1.0E14 3 600. 1.0E14\n";
std::string tiny_deck(const std::string& cards,
                      const std::string& model = "CALCULATE 20 -4. 0.3\n",
                      const std::string& set = tiny_set) {
  return "TEFF 5777. GRAVITY 4.44\nITERATIONS 1\n" + cards + model + set +
         "BEGIN\nEND\n";
}

// A metal-poor model ([M/H] = -4) is punched with its abundance scale in
// exponent form and iterates again from the punched deck, which punches the
// same card.
TEST_F(ProgramTest, AMetalPoorModelIsPunchedAndReadBack) {
  const auto run = run_program("varnel7v", tiny_deck("ABUNDANCE SCALE 0.0001\n"),
                               {"FORT7=first.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string card =
      "\nABUNDANCE SCALE 1.00E-4 ABUNDANCE CHANGE 1 0.911 2 0.089\n";
  const std::string first = read_file("first.punch");
  EXPECT_NE(first.find(card), std::string::npos) << first;
  const auto again = run_program("varnel7v", "ITERATIONS 1\n" + first + "END\n",
                                 {"FORT7=second.punch"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("0XSCALE  0.000100"), std::string::npos);
  EXPECT_NE(read_file("second.punch").find(card), std::string::npos);
}

// Every stop of the program: its status, the end of its listing, its line
// on standard error, and no punched deck for a model it refuses.
TEST_F(ProgramTest, Stops) {
  const std::string broken_pressure =
      "READ DECK 3\n1.0E-3 5000. 1.0E2 1.0E10 1.0E-2 0. 0.\n"
      "1.0E-2 5500. 1.0E3 1.0E11 1.0E-1 0. 0.\n"
      "1.0E-1 6000. 1.0E4 1.0E12 1.0E0 1.0E8 0.\n";
  const std::string broken_rhox =
      "READ DECK 3\n1.0E-3 5000. 1.0E2 1.0E10 1.0E-2 0. 0.\n"
      "1.0E-2 5500. 1.0E3 1.0E11 1.0E-1 0. 0.\n"
      "5.0E-3 6000. 1.0E4 1.0E12 1.0E0 0. 0.\n";
  struct Stop {
    const char* what;
    std::string deck;
    int status;
    std::string listing_end;
    std::string error;
    bool punched;
  };
  const Stop stops[] = {
      {"END alone", "END\n", 0, "", "", false},
      // Standard error names what the listing names: the missing items,
      // the card not understood.
      {"incomplete deck", "TEFF 5777.\nBEGIN\n", 1,
       " HOW MANY ITERATIONS\n HOW MANY RHOX\n HOW MANY FREQUENCIES\n"
       " WHAT GRAVITY\n",
       "varnel7v: model deck incomplete for the iteration: no iteration count, "
       "no depth points, no frequencies, no gravity\n",
       false},
      {"card not understood", tiny_deck("OPACITY ON H1 TEFF 5000\n"), 1,
       " I DO NOT UNDERSTAND OPACITY ON H1 TEFF 5000" + std::string(57, ' ') +
           "\n",
       "varnel7v: model deck card not understood: \"OPACITY ON H1 TEFF "
       "5000\"\n",
       false},
      // A gas pressure that is not a number is called so.
      {"gas pressure not a number",
       with_card(test_support::deck("turbulence-nan-sound-speed.deck"),
                 "TURBULENCE", "TURBULENCE ON 0. 0. 1.E-30 0."),
       1, "", "varnel7v: gas pressure is not a number at depth 1\n", false},
      {"no absorption",
       tiny_deck("OPACITY IFOP 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0\n"), 1,
       " NO ABSORPTION AT DEPTH  1 OF FREQUENCY POINT   1\n",
       "absorption 0 cm2/g is not positive at depth 1 of frequency point 1 "
       "(7.49481e+14 Hz)",
       false},
      {"unset frequency",
       tiny_deck("", "CALCULATE 20 -4. 0.3\n",
                 "READ FREQUENCIES 3 1 3 HOLE\n1 400. 1.0E14 3 500. 1.0E14 3 "
                 "600. 1.0E14\n"),
       1, " BAD FREQUENCY POINT   2\n",
       "frequency point 2: frequency 0 Hz is not positive", false},
      {"wavelengths through zero",
       tiny_deck("", "CALCULATE 20 -4. 0.3\n", "WAVELENGTH 20. -10. 40.\n"), 1,
       " BAD FREQUENCY POINT   3\n", "frequency point 3: frequency inf Hz",
       false},
      {"gas pressure", tiny_deck("", broken_pressure), 1,
       "0PRAD    0.0000E+00  0.0000E+00  1.0000E+08\n",
       "gas pressure -9.99972e+07 dyn/cm2 is not positive at depth 3", false},
      {"column mass", tiny_deck("", broken_rhox), 1,
       "0T       5.0000E+03  5.5000E+03  6.0000E+03\n",
       "the model of the deck is broken at depth 3: column mass 0.005", false},
      // Weights far too large: the correction folds the depth scale over.
      {"model broken by its iteration",
       tiny_deck("", "CALCULATE 20 -4. 0.35\n",
                 "READ FREQUENCIES 4 1 4 HEAVY\n1 300. 1.0E16 2 500. 1.0E16 "
                 "3 1000. 1.0E16 4 2000. 1.0E16\n"),
       1, "", "the model of iteration 1 is broken at depth ", false},
      {"punched card that would not read back",
       tiny_deck("ABUNDANCE CHANGE 26 -120.\n"), 1, "",
       "ABUND(26) = -120 runs into the field before it", true},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.what);
    std::filesystem::remove("fort.7");
    const auto run = run_program("varnel7v", s.deck);
    EXPECT_EQ(run.status, s.status) << run.err;
    EXPECT_TRUE(run.out.ends_with(s.listing_end)) << run.out.substr(
        run.out.size() - std::min<std::size_t>(run.out.size(), 400));
    EXPECT_NE(run.err.find(s.error), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists("fort.7"), s.punched);
    if (s.status != 0) {
      EXPECT_TRUE(run.err.starts_with("varnel7v: ")) << run.err;
    }
  }
  // The card is punched as its layout makes it; the run ends at END.
  const std::string punched = read_file("fort.7");
  EXPECT_NE(punched.find(" ABUNDANCE CHANGE 21  -8.94 22  -7.05 23  -8.04 "
                         "24  -6.37 25  -6.65 26-120.00\n"),
            std::string::npos);
  EXPECT_TRUE(punched.ends_with("ITERATION   1 COMPLETED\n"));
}

// Every input is connected before any output is written, so an output
// bound to an input's file is refused and the input stays as it was.
TEST_F(ProgramTest, OutputsBoundToInputsAreRefused) {
  const std::string deck = tiny_deck("");
  write_file("deck", deck);
  write_file("molecules", "   101.0  4.4781\n");
  write_file("odf.bin", "odf");
  const std::vector<std::string> cases[] = {
      {"FORT9=odf.bin", "FORT6=odf.bin"},
      {"FORT2=molecules", "FORT7=molecules"},
      {"FORT5=deck", "FORT7=deck"},
      {"FORT5=deck", "FORT6=deck"},
  };
  for (const auto& env : cases) {
    SCOPED_TRACE(env[0] + " " + env[1]);
    const auto run = run_program("varnel7v", deck, env);
    EXPECT_EQ(run.status, 10) << run.err;
    EXPECT_NE(run.err.find("already connected"), std::string::npos) << run.err;
    EXPECT_EQ(read_file("deck"), deck);
    EXPECT_EQ(read_file("molecules"), "   101.0  4.4781\n");
    EXPECT_EQ(read_file("odf.bin"), "odf");
  }
}

// The molecule list, the opacity-distribution file and the punch file are
// used only by a deck that asks for them: a binding that names no usable
// file (a directory, a name too long for the system) does not stop a run
// that never reads or punches; a deck that punches into it fails on unit 7.
TEST_F(ProgramTest, UnitsNoDeckAsksForAreLeftAlone) {
  std::filesystem::create_directory("adir");
  const std::string too_long(5000, 'a');
  const std::string deck = tiny_deck("PUNCH 0\n");
  const std::vector<std::string> cases[] = {
      {"FORT2=adir"},
      {"FORT9=adir"},
      {"FORT7=adir"},
      {"FORT2=" + too_long},
      {"FORT9=" + too_long},
      {"FORT7=" + too_long},
  };
  for (const auto& env : cases) {
    SCOPED_TRACE(env[0].substr(0, 20));
    const auto run = run_program("varnel7v", deck, env);
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 300);
    EXPECT_NE(run.out.find(" TEFF   5777."), std::string::npos);
  }
  const auto punching = run_program("varnel7v", tiny_deck(""), {"FORT7=adir"});
  EXPECT_GE(punching.status, 2);
  EXPECT_LE(punching.status, 10);
  EXPECT_NE(punching.err.find("unit 7"), std::string::npos) << punching.err;
}

// The README's road from a punched deck to a spectrum: the punch file of
// level 1 is a model deck that lumora reads behind a surface-mode card.
TEST_F(ProgramTest, APunchedDeckFeedsTheSpectrumProgram) {
  const auto iteration = run_program("varnel7v", two_iterations_punched("0 1"),
                                     {"FORT7=sun.punch"});
  ASSERT_EQ(iteration.status, 0) << iteration.err;
  write_file("model.deck", "SURFACE FLUX\n" + read_file("sun.punch"));

  const std::string examples = std::string(SOURCE_DIR) + "/examples/";
  const std::vector<std::string> tapes = {"FORT93=run.par", "FORT12=lines.12",
                                          "FORT14=lines.14", "FORT19=lines.19",
                                          "FORT20=lines.20"};
  auto with = [&](std::vector<std::string> env) {
    env.insert(env.end(), tapes.begin(), tapes.end());
    return env;
  };
  ASSERT_EQ(
      run_program("dravon", read_file(examples + "setup.ctl"), tapes).status,
      0);
  ASSERT_EQ(
      run_program("orvik", "", with({"FORT11=" + examples + "atomic.lst"}))
          .status,
      0);
  const auto fixtures = run_program("synthfix",
                                    "card 0.0 0.0 1.05\n"
                                    "edges 364.6 820.6 1458.0\n"
                                    "depths deck model.deck\n"
                                    "absorption 0.057 500 1.5 1 3\n"
                                    "scattering 0.001 500 -4 1 3\n"
                                    "run-lines run.par lines.14 8000 2.5 0.03\n"
                                    "output card synthesis.card\n"
                                    "output continuum continuum.tab\n"
                                    "output synthesis synthesis.bin\n",
                                    tapes);
  ASSERT_EQ(fixtures.status, 0) << fixtures.err;
  const auto spectrum = run_program(
      "lumora", read_file("model.deck"),
      {"FORT25=synthesis.card", "FORT10=continuum.tab", "FORT9=synthesis.bin",
       "FORT7=spectrum.bin", "FORT16=lines.prt"});
  ASSERT_EQ(spectrum.status, 0) << spectrum.err;
  EXPECT_NE(spectrum.out.find("0TITLE SOLAR MODEL FROM A T(TAU) LAW"),
            std::string::npos);
  EXPECT_GT(read_file("spectrum.bin").size(), 3816u);
}

// The example with LINES on, its line opacity from an opacity-distribution
// file over 100 of its points.
std::string odf_deck(int iterations) {
  std::string deck = with_card(example_deck(), "ITERATIONS",
                               "ITERATIONS " + std::to_string(iterations));
  std::string plan = "";
  for (int i = 1; i <= iterations; ++i) plan += i < iterations ? " 0" : " 2";
  deck = with_card(deck, "PRINT", "PRINT" + plan);
  deck = with_card(deck, "PUNCH", "PUNCH" + plan);
  deck = with_card(deck, "READ FREQUENCIES",
                   "READ FREQUENCIES 310 101 200 SUN310");
  return with_card(deck, "CONVECTION", "CONVECTION ON 1.0 OPACITY ON LINES");
}

void write_example_odf(double strongest, double step) {
  test_support::write_odf(
      "odf.bin", {40.0, 150.0, 400.0, 1500.0, 30000.0},
      [=](int, int, int, int n) { return strongest - step * (n - 1); });
}

// Steps of no line opacity merge after the first and give the model without
// lines.
TEST_F(ProgramTest, NegligibleLineStepsGiveTheModelWithoutLines) {
  write_example_odf(-99.0, 0.0);
  const auto with = run_program("varnel7v", odf_deck(3), {"FORT9=odf.bin"});
  ASSERT_EQ(with.status, 0) << with.err;
  std::string plain = odf_deck(3);
  plain = with_card(plain, "CONVECTION", "CONVECTION ON 1.0");
  const auto without = run_program("varnel7v", plain);
  ASSERT_EQ(without.status, 0) << without.err;
  const auto a = last_model_table(with.out);
  const auto b = last_model_table(without.out);
  ASSERT_EQ(a.size(), 72u);
  ASSERT_EQ(b.size(), 72u);
  for (std::size_t j = 0; j < a.size(); ++j) {
    EXPECT_NEAR(a[j].t, b[j].t, 0.1) << j + 1;
    EXPECT_NEAR(a[j].flxerr, b[j].flxerr, 0.002) << j + 1;
  }
  // One solved step and the merged rest per point, weights summing to 1.
  const auto lines = lines_of(with.out);
  int steps = 0;
  for (const std::string& l : lines) {
    if (l.size() == 127 && l.find_first_not_of(' ') == 61) ++steps;
  }
  EXPECT_EQ(steps, 2 * 100);
}

// Strong lines: each point lists its solved steps and the merged rest with
// weights that sum to 1, and the surface fluxes of the FLUX cards still sum
// to the listed flux at the surface.
TEST_F(ProgramTest, OpacityStepsOfStrongLines) {
  write_example_odf(1.0, 0.7);
  const auto run = run_program("varnel7v", odf_deck(2),
                               {"FORT9=odf.bin", "FORT7=sun.punch"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = lines_of(run.out);
  int points = 0;
  int most_steps = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "0") continue;
    double sum = 0.0;
    int steps = 0;
    for (++i; i < lines.size() && lines[i].size() == 127; ++i, ++steps) {
      sum += std::stod(lines[i].substr(61, 10));
    }
    if (steps == 0) continue;
    ++points;
    most_steps = std::max(most_steps, steps);
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, 11);
    EXPECT_NEAR(sum, 1.0, 3e-8) << "point " << points;
  }
  EXPECT_EQ(points, 100);
  EXPECT_GT(most_steps, 2);
  const auto weights = example_weights();
  double sum = 0.0;
  for (const std::string& card : lines_of(read_file("sun.punch"))) {
    if (!card.starts_with("FLUX") || card.size() < 10) continue;
    std::istringstream in(card.substr(4));
    int nu = 0;
    double wave, freq, hsurf;
    ASSERT_TRUE(in >> nu >> wave >> freq >> hsurf);
    sum += weights[nu - 1] * hsurf;
  }
  const auto model = last_model_table(run.out);
  ASSERT_FALSE(model.empty());
  EXPECT_NEAR(sum / (target_flux * (1.0 + model[0].flxerr / 100.0)), 1.0, 1e-4);
}

// A surface spectrum (one pass over the set, no iteration) from steps of no
// line opacity is the spectrum without lines, in flux and in intensities:
// the merged steps put back the continuum of every direction.
TEST_F(ProgramTest, SurfaceSpectraFromNegligibleLineSteps) {
  write_example_odf(-99.0, 0.0);
  for (const std::string surface :
       {"SURFACE FLUX", "SURFACE INTENSITY 7 1.0 0.9 0.7 0.5 0.3 0.2 0.1"}) {
    SCOPED_TRACE(surface);
    std::string deck =
        with_card(odf_deck(1), "ITERATIONS", "ITERATIONS 1 " + surface);
    const auto with =
        run_program("varnel7v", deck, {"FORT9=odf.bin", "FORT7=with.punch"});
    deck = with_card(deck, "CONVECTION", "CONVECTION ON 1.0");
    const auto without = run_program("varnel7v", deck, {"FORT7=without.punch"});
    ASSERT_EQ(with.status, 0) << with.err;
    ASSERT_EQ(without.status, 0) << without.err;
    const auto a = lines_of(read_file("with.punch"));
    const auto b = lines_of(read_file("without.punch"));
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100u);
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].starts_with("FLUX") && a[i].size() > 4) {
        // Everything but the continuum column (the continuum of a point
        // with steps is its own, not the flux summed over them).
        EXPECT_EQ(a[i].substr(0, 51), b[i].substr(0, 51)) << i;
      } else {
        EXPECT_EQ(a[i], b[i]) << i;
      }
    }
  }
}

// The intensities of the INTENSITY cards of a punch file, by point: each
// point's directions keyed by their cosine.
std::vector<std::map<double, double>> punched_intensities(
    const std::string& punch) {
  std::vector<std::map<double, double>> points;
  for (const std::string& card : lines_of(punch)) {
    std::size_t at = 0;
    if (card.starts_with("INTENSITY")) {
      points.emplace_back();
      at = 24;  // "INTENSITY" and the frequency (D15.6)
    } else if (points.empty() || card.starts_with("TEFF") ||
               card.starts_with("TITLE")) {
      continue;
    }
    for (; at + 16 <= card.size(); at += 16) {
      points.back()[std::stod(card.substr(at, 5))] =
          std::stod(card.substr(at + 5, 11));
    }
  }
  return points;
}

// A surface spectrum in intensities whose line steps change the intensity
// of some directions and hardly that of the first: line opacity only where
// T > 6300 K, deep below the layers the grazing first direction (cosine
// 0.05) sees, so that direction merges the steps after the first while the
// directions nearer the disc centre lose a good part of their light.  The
// merged steps then take the continuum of every direction: each direction
// is the first step's weight times its intensity with the lines plus the
// rest times its continuum.  The intensities with the lines come from the
// same deck with the disc centre first (no direction merges), the continuum
// from the deck without lines.
TEST_F(ProgramTest, MergedStepsOfASurfaceSpectrumTakeTheContinuumOfEveryDirection) {
  test_support::write_odf(
      "odf.bin", {40.0, 150.0, 400.0, 1500.0, 30000.0},
      [](int, int, int it, int) { return it >= 9 ? 3.0 : -99.0; });
  const std::string grazing_first =
      "SURFACE INTENSITY 4 0.05 1.0 0.5 0.2";
  const std::string centre_first = "SURFACE INTENSITY 4 1.0 0.05 0.5 0.2";
  auto intensities = [&](const std::string& surface, bool lines) {
    std::string deck = with_card(odf_deck(1), "ITERATIONS",
                                 "ITERATIONS 1 SCATTERING OFF " + surface);
    if (!lines) deck = with_card(deck, "CONVECTION", "CONVECTION ON 1.0");
    const auto run = run_program("varnel7v", deck,
                                 {"FORT9=odf.bin", "FORT7=intensities.punch"});
    EXPECT_EQ(run.status, 0) << run.err;
    return punched_intensities(read_file("intensities.punch"));
  };
  const auto merged = intensities(grazing_first, true);
  const auto solved = intensities(centre_first, true);
  const auto continuum = intensities(grazing_first, false);
  ASSERT_EQ(merged.size(), 100u);
  ASSERT_EQ(solved.size(), 100u);
  ASSERT_EQ(continuum.size(), 100u);
  const double first_weight = 0.01666666753590107;
  for (std::size_t p = 0; p < merged.size(); ++p) {
    SCOPED_TRACE("point " + std::to_string(p + 101));
    ASSERT_EQ(merged[p].size(), 4u);
    // The lines take at least 2 % of the light at the disc centre, and
    // next to nothing at the limb.
    EXPECT_LT(solved[p].at(1.0) / continuum[p].at(1.0), 0.98);
    EXPECT_GT(solved[p].at(0.05) / continuum[p].at(0.05), 0.998);
    for (const auto& [mu, value] : merged[p]) {
      const double expected = first_weight * solved[p].at(mu) +
                              (1.0 - first_weight) * continuum[p].at(mu);
      EXPECT_NEAR(value / expected, 1.0, 2e-4) << "direction cosine " << mu;
    }
  }
}

}  // namespace
