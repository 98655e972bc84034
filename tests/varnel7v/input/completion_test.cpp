// The completion of a deck at BEGIN and the model printout.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char* const two_depths =
    "TEFF 5777. GRAVITY 4.44\n"
    "TITLE SUN\n"
    "READ DECK 2\n"
    "1.0E-3 4500. 30.  1.0E10 0.01 0.5 1.5E5\n"
    "1.0E-2 5000. 300. 1.0E11 0.1  1.0 2.0E5\n";

// The start abundances: hydrogen and helium as fractions, the rest from
// their logarithms; the mean mass per nucleus of that mixture is 1.29976
// amu (summed from the element table independently).
TEST_F(DeckTest, StartAbundancesComplete) {
  read_deck("BEGIN\n");
  EXPECT_EQ(elem.xabund[0], 0.911);
  EXPECT_EQ(elem.xabund[1], 0.089);
  EXPECT_NEAR(elem.xabund[5] / std::pow(10.0, -3.48), 1.0, 1e-13);
  EXPECT_NEAR(elem.wtmole, 1.2997585272181413, 1e-12);
}

TEST_F(DeckTest, AbundancesInEitherForm) {
  read_deck(
      "ABUNDANCE CHANGE 1 -0.04 26 3.0E-5 3 0.0\n"
      "ABUNDANCE SCALE 0.5\n"
      "BEGIN\n");
  EXPECT_NEAR(elem.abund[0], std::pow(10.0, -0.04), 1e-14);
  EXPECT_EQ(elem.xabund[0], elem.abund[0]);
  EXPECT_EQ(elem.xabund[1], 0.089);
  EXPECT_NEAR(elem.abund[25], std::log10(3.0e-5), 1e-14);
  EXPECT_NEAR(elem.xabund[25], 0.5 * 3.0e-5, 1e-18);
  EXPECT_EQ(elem.abund[2], 0.0);
  EXPECT_EQ(elem.xabund[2], 0.5);
}

// kT, h/kT, hc/kT against the physical constants; the ideal gas of nuclei
// and electrons, P = (N + ne) kT; rho = N times the mean mass per nucleus;
// the turbulent pressure rho v^2 / 2.
TEST_F(DeckTest, DepthQuantitiesOfAnIdealGas) {
  read_deck(std::string(two_depths) + "BEGIN\n");
  const double k = 1.380649e-16, h = 6.62607015e-27, c = 2.99792458e10;
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const double t = temp.t[j];
    EXPECT_NEAR(temp.tk[j] / (k * t), 1.0, 2e-4);
    EXPECT_NEAR(temp.tkev[j] / (k * t / 1.602176634e-12), 1.0, 2e-4);
    EXPECT_NEAR(temp.hkt[j] / (h / (k * t)), 1.0, 2e-4);
    EXPECT_NEAR(temp.hckt[j] / (h * c / (k * t)), 1.0, 2e-4);
    EXPECT_NEAR(temp.tlog[j], std::log(t), 1e-15);
    EXPECT_NEAR((state.xnatom[j] + state.xne[j]) * temp.tk[j] / state.p[j],
                1.0, 1e-14);
    EXPECT_NEAR(state.rho[j] / (state.xnatom[j] * elem.wtmole * 1.66e-24),
                1.0, 1e-15);
    EXPECT_NEAR(turbpr.pturb[j] /
                    (0.5 * state.rho[j] * std::pow(turbpr.vturb[j], 2)),
                1.0, 1e-15);
  }
}

TEST_F(DeckTest, ModelPrintout) {
  const std::vector<std::string> lines =
      lines_of(read_deck(std::string(two_depths) + "BEGIN\n"));
  const std::vector<std::string> expected = {
      "1",
      "",
      "",
      "",
      "",
      " TEFF  5777.   LOG G  4.4400   LTE ",
      "0TITLE SUN" + std::string(71, ' '),
      "0XSCALE  1.000000   H  0.91100   HE 0.08900",
      " LI-10.88 BE-10.89 B  -9.44 C  -3.48 N  -3.99 O  -3.11 F  -7.48 NE -3.95"
      " NA -5.71 MG -4.46",
  };
  ASSERT_GT(lines.size(), 18u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i;
  }
  // Ten element pairs per line from lithium: 97 pairs on ten lines.
  EXPECT_EQ(lines[17],
            " NP-20.00 PU-20.00 AM-20.00 CM-20.00 BK-20.00 CF-20.00 ES-20.00");
  const std::vector<std::string> tail = {
      "0H1 1 H2PLUS 1 HMINUS 1 HRAY 1 HE1 1 HE2 1 HEMINUS 0 HERAY 0 COOL 1"
      " LUKE 0",
      " HOT 0 ELECTRON 1 H2RAY 0 HLINES 0 LINES 0 LINESCAT 0 XLINES 0"
      " XLSCAT 0 XCONT 0 XSCAT 0",
      "0IFCORR 1  IFPRES 1  IFSURF 0  IFSCAT 1  IFCONV 0  MIXLTH  1.00"
      "  IFMOL 0",
      " IFTURB 0  TRBFDG  0.00  TRBPOW  0.00  TRBSND  0.00  TRBCON  0.00",
      "1",
      "",
      "",
      "",
      "",
      "        RHOX         T        P        XNE      ABROSS     PRAD      "
      "VTURB                        BHYD                         BMIN",
      "  1 1.000000E-03   4500.0 3.000E+01 1.000E+10 1.000E-02 5.000E-01"
      " 1.500E+05   1.0000  1.0000  1.0000  1.0000  1.0000  1.0000  1.0000",
      "  2 1.000000E-02   5000.0 3.000E+02 1.000E+11 1.000E-01 1.000E+00"
      " 2.000E+05   1.0000  1.0000  1.0000  1.0000  1.0000  1.0000  1.0000",
  };
  ASSERT_EQ(lines.size(), 18 + tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    EXPECT_EQ(lines[18 + i], tail[i]) << "line " << 18 + i;
  }
}

// Without depth points the model table is its heading; the slash behind
// the heading still ends its record and leaves an empty one.
TEST_F(DeckTest, EmptyModelPrintsTheHeadingOnly) {
  const std::vector<std::string> lines = lines_of(read_deck("BEGIN\n"));
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_NE(lines[27].find("RHOX"), std::string::npos);
  EXPECT_EQ(lines[28], "");
}

// The iteration's deck lists the plan and the frequency set, four columns
// read downward.
TEST_F(DeckTest, FrequencyTableOfTheIteration) {
  const auto entry_numbers = [](const std::string& line) {
    std::vector<int> numbers;
    for (std::size_t at = 0; at + 32 <= line.size(); at += 32) {
      numbers.push_back(std::stoi(line.substr(at, 6)));
    }
    return numbers;
  };
  const std::pair<int, std::vector<std::vector<int>>> cases[] = {
      {7, {{1, 3, 5, 7}, {2, 4, 6}}},
      {9, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9}}},
      {10, {{1, 4, 7, 10}, {2, 5, 8}, {3, 6, 9}}},
  };
  for (const auto& [n, rows] : cases) {
    SCOPED_TRACE(n);
    std::string deck = std::string(two_depths) +
                       "ITERATIONS 2\nREAD FREQUENCIES " + std::to_string(n) +
                       " 1 " + std::to_string(n) + " TABLE\n";
    for (int nu = 1; nu <= n; ++nu) {
      deck += std::to_string(nu) + " " + std::to_string(100 * nu) + ". 1.0\n";
    }
    const std::vector<std::string> lines =
        lines_of(read_deck(deck + "BEGIN\n", 1));
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(" NUMITS", 0) != 0) ++at;
    ASSERT_LT(at + 2 + rows.size(), lines.size());
    EXPECT_EQ(lines[at],
              " NUMITS  2  IFPRNT 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2  IFPNCH 0 1 0 0"
              " 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[at + 1], "0FREQID TABLE    NUMNU" +
                                 std::string(n < 10 ? "   " : "  ") +
                                 std::to_string(n) + "   NULO   1   NUHI" +
                                 std::string(n < 10 ? "   " : "  ") +
                                 std::to_string(n));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(entry_numbers(lines[at + 2 + r]), rows[r]) << "row " << r;
    }
  }
  EXPECT_EQ(
      lines_of(read_deck(std::string(two_depths) +
                             "ITERATIONS 1 WAVELENGTH 500. 0.01 510.\nBEGIN\n",
                         1))[23],
      "0WBEGIN   500.0000   DELTAW 0.0100   NUMNU 1001");
}

// The iteration cannot start without its plan, a model, frequencies, Teff
// and gravity: every missing one is named, then the run stops.
TEST_F(DeckTest, IterationsDeckMustBeComplete) {
  EXPECT_EXIT(read_deck("GRAVITY 4.44 WAVELENGTH 500. 1. 510.\n"
                        "READ DECK 1\n1.0E-3 5000.\nBEGIN\n",
                        1),
              ::testing::ExitedWithCode(common::exit_program_stop),
              "model deck incomplete");
  EXPECT_EQ(listing(), " HOW MANY ITERATIONS\n WHAT TEFF\n");
  EXPECT_EXIT(read_deck("BEGIN\n", 1),
              ::testing::ExitedWithCode(common::exit_program_stop), "");
  EXPECT_EQ(listing(),
            " HOW MANY ITERATIONS\n HOW MANY RHOX\n HOW MANY FREQUENCIES\n"
            " WHAT TEFF\n WHAT GRAVITY\n");
}

}  // namespace
