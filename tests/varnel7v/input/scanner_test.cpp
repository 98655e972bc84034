// The card scanner's word and number rules.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "varnel7v/input/scanner.h"
#include "varnel7v/records/free.h"

namespace {

using varnel7v::free;
using varnel7v::text_cell;

// A deck card as the reader holds it: 80 columns and a blank column 81.
std::array<text_cell, 81> card_of(std::string_view text) {
  std::array<text_cell, 81> card;
  for (std::size_t i = 0; i < card.size(); ++i) {
    card[i] = varnel7v::make_cell(i < text.size() ? text.substr(i, 1) : "");
  }
  return card;
}

void start_scan(int more) {
  free = varnel7v::FreeRecord{};
  free.last = 81;
  free.maxpow = 38;
  free.more = more;
  free.numcol = 1;
  free.letcol = 1;
}

struct NumberCase {
  const char* text;
  bool found;
  double value;
};

// The first number the scanner finds on a card, from column 1.
TEST(Freeff, NumberRules) {
  const NumberCase cases[] = {
      {"5770.", true, 5770.0},
      {"4.44", true, 4.44},
      {"1.0E-5", true, 1.0e-5},
      {"1.5E3", true, 1500.0},
      {"1.5E+3", true, 1500.0},
      {"1.5E 3", true, 1500.0},
      {"1.5+3", true, 1500.0},
      {"1.5-3", true, 0.0015},
      {"-1.25E-02,", true, -0.0125},
      {"1.0E37", true, 1.0e37},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"-.5", true, -0.5},
      {"+7", true, 7.0},
      {"1,2", true, 1.0},
      // An exponent needs a decimal point: the E discards the 1.
      {"1E5", true, 5.0},
      // Only E marks an exponent; D and a lower-case e discard.
      {"1.5D3", true, 3.0},
      {"1.0e5", true, 5.0},
      // A minus after digits discards them.
      {"5-3", true, 3.0},
      // Letters touching digits discard them; digits alone in a word read.
      {"12AB 3", true, 3.0},
      {"DECK6 ", true, 6.0},
      // An exponent of 38 or more discards the number.
      {"1.0E38 7", true, 7.0},
      {"1.0E-38 7", true, 7.0},
      // The sign of a discarded exponent does not carry over.
      {"1.0-X 2.5E3", true, 2500.0},
      {"1.0E38", false, 0.0},
      {"1.0E-38", false, 0.0},
      {".", false, 0.0},
      {"-", false, 0.0},
      {"- 5", true, 5.0},
      {"1.5E", false, 0.0},
      {"TEFF", false, 0.0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto card = card_of(c.text);
    start_scan(1);
    const double x = varnel7v::freeff(card);
    EXPECT_EQ(free.iffail, c.found ? 0 : 1);
    EXPECT_DOUBLE_EQ(x, c.value);
  }
}

TEST(Freeff, ContinuesBehindTheNumberItRead) {
  const auto card = card_of("  -1.25E-02,X 3. 4");
  start_scan(0);
  EXPECT_DOUBLE_EQ(varnel7v::freeff(card), -0.0125);
  EXPECT_EQ(free.numcol, 13);
  EXPECT_DOUBLE_EQ(varnel7v::freeff(card), 3.0);
  EXPECT_DOUBLE_EQ(varnel7v::freeff(card), 4.0);
  free.more = 1;
  EXPECT_EQ(varnel7v::freeff(card), 0.0);
  EXPECT_EQ(free.iffail, 1);
  EXPECT_EQ(free.numcol, 82);
}

TEST(Iwordf, WordsAndTheirCodes) {
  struct Case {
    const char* text;
    std::int32_t code;
    int letcol;  // behind the word's separator
  };
  const Case cases[] = {
      {"TEFF 5770.", 1020133, 6},
      {"GRAVITY 4.44", 519223721, 9},
      {"  MOLECULES ON", 930198669, 13},
      {"READ DECK6 72", 918640, 6},
      {"ON", 569, 4},
      {"OFF=", 20763, 5},
      // An E between a point and a digit belongs to the number.
      {"1.0E5 X", 24, 9},
      // An E followed by a letter starts a word.
      {"1.0EX", 5 * 37 + 24, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto card = card_of(c.text);
    start_scan(0);
    EXPECT_EQ(varnel7v::iwordf(card), c.code);
    EXPECT_EQ(free.letcol, c.letcol);
    EXPECT_EQ(free.iffail, 0);
  }
}

TEST(Iwordf, AnAbandonedWordLeavesItsCells) {
  const auto card = card_of("ABC.D E");
  start_scan(0);
  EXPECT_EQ(varnel7v::iwordf(card), 4);  // D
  EXPECT_EQ(free.word[0], varnel7v::make_cell("D"));
  EXPECT_EQ(free.word[1], varnel7v::make_cell("B"));
  EXPECT_EQ(free.word[2], varnel7v::make_cell("C"));
  EXPECT_EQ(free.word[3], varnel7v::blank_cell);
}

TEST(Iwordf, LowerCaseIsNoWord) {
  const auto card = card_of("teff 5770.");
  start_scan(1);
  EXPECT_EQ(varnel7v::iwordf(card), 0);
  EXPECT_EQ(free.iffail, 1);
  EXPECT_EQ(free.letcol, 82);
}

// Every keyword and sub-word of the deck language with the code it must
// have, the code of its first six characters.
TEST(Iwordf, CodesOfTheDeckLanguage) {
  const std::pair<const char*, std::int32_t> words[] = {
      {"TEFF", 1020133},        {"GRAVITY", 519223721},
      {"OPACITY", 1070201044},  {"KAPPA", 20688921},
      {"ITERATIONS", 661856797}, {"MOLECULES", 930198669},
      {"CALCULATE", 210518764}, {"ABUNDANCE", 74175307},
      {"PRINT", 30911189},      {"PUNCH", 31069574},
      {"READ", 918640},         {"LTE", 17173},
      {"NLTE", 726315},         {"BEGIN", 4011517},
      {"SCATTERING", 1323236444}, {"END", 7367},
      {"TITLE", 37966926},      {"CONVECTION", 236883734},
      {"TURBULENCE", 1427151802}, {"CHANGE", 223095242},
      {"SURFACE", 1357812572},  {"PRESSURE", 1143518210},
      {"CORRECTION", 237080870}, {"WAVELENGTH", 1597906832},
      {"SCALE", 35762836},      {"CALL", 153784},
      {"ON", 569},              {"OFF", 20763},
      {"IFOP", 464662},         {"FREQUENCIES", 450075960},
      {"DEPARTURE", 287559136}, {"STARTING", 1355094447},
      {"DECK", 209579},         {"DECK6", 7754456},
      {"INTENSITY", 651354309}, {"FLUX", 321147},
      {"H1", 324},              {"H2PLUS", 609929997},
      {"HMINUS", 579591588},    {"HRAY", 429928},
      {"HE1", 11165},           {"HE2", 11166},
      {"HEMINUS", 564793810},   {"HERAY", 15271257},
      {"COOL", 173061},         {"LUKE", 636997},
      {"HOT", 11527},           {"ELECTRON", 369467847},
      {"H2RAY", 16486929},      {"HLINES", 577716835},
      {"LINES", 22965179},      {"LINESCAT", 849711626},
      {"XLINES", 1687220147},   {"XLSCAT", 1687711471},
      {"XCONT", 45152896},      {"XSCAT", 45946435},
  };
  for (const auto& [word, code] : words) {
    SCOPED_TRACE(word);
    const auto card = card_of(word);
    start_scan(0);
    EXPECT_EQ(varnel7v::iwordf(card), code);
    EXPECT_EQ(varnel7v::keyword_code(word), code);
  }
}

}  // namespace
