// Every stop of the deck reader: its own messages on the listing, one line
// on standard error and a non-zero exit status.  The refusals guard the
// fixed arrays against counts and indexes a deck can give.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "deck_fixture.h"

namespace {

using deck_test::DeckTest;

std::string column80(const std::string& card) {
  return card + std::string(80 - card.size(), ' ');
}

// A pattern of a death test that matches `text` as it stands.
std::string literally(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern;
}

struct Stop {
  std::string before;   // cards read before the one that stops the run
  std::string card;     // the card shown with the message
  std::string message;  // what precedes the card on the listing
  const char* reason;   // on standard error
};

TEST_F(DeckTest, StopsWithTheReadersMessages) {
  const std::string model3 =
      "READ DECK 3\n1.0E-3 5000.\n1.0E-2 6000.\n1.0E-1 7000.\n";
  const std::string ifop19 =
      "OPACITY IFOP 1 1 1 1 1 1 0 0 1 0 0 1 0 0 0 0 0 0 0";
  const Stop stops[] = {
      // Not understood: an unknown word, KAPPA, an unknown sub-word or name.
      {"", "NOSUCH KEYWORD", " I DO NOT UNDERSTAND ", "not understood"},
      {"", "TEFF 5000. KAPPA", " I DO NOT UNDERSTAND ", "not understood"},
      {"", "OPACITY ON H1 TEFF 5000", " I DO NOT UNDERSTAND ",
       "not understood"},
      {"", "SURFACE SIDEWAYS", " I DO NOT UNDERSTAND ", "not understood"},
      {"", "READ TABLE 3", " I DO NOT UNDERSTAND ", "not understood"},
      {"", "ABUNDANCE OF IRON", " I DO NOT UNDERSTAND ", "not understood"},
      // Depth counts outside 1..99, or below 2 where two points are needed.
      {"", "READ DECK 0", " BAD DEPTH COUNT ", "depth count"},
      {"", "READ DECK 100", " BAD DEPTH COUNT ", "depth count"},
      {"", "READ DECK6 1", " BAD DEPTH COUNT ", "depth count"},
      {"", "READ DEPARTURE -3", " BAD DEPTH COUNT ", "depth count"},
      {"", "READ STARTING 1", " BAD DEPTH COUNT ", "depth count"},
      {"", "CALCULATE 1 -5. 0.1", " BAD DEPTH COUNT ", "depth count"},
      {"", "CALCULATE 120 -5. 0.1", " BAD DEPTH COUNT ", "depth count"},
      {model3, "CHANGE 0", " BAD DEPTH COUNT ", "depth count"},
      {model3, "CHANGE 100 0.1", " BAD DEPTH COUNT ", "depth count"},
      {model3, "SCALE 1 -5. 0.1", " BAD DEPTH COUNT ", "depth count"},
      {model3, "SCALE 4 -5. 0.1", " SCALE BEYOND THE MODEL ", "SCALE count"},
      {"READ DECK 1\n1.0E-3 5000.\n", "CHANGE 2 0.1 0.2",
       " NO MODEL TO INTERPOLATE ", "CHANGE needs"},
      {model3, "CHANGE 2 0.02 0.01", " CHANGE POINTS DECREASE ", "decrease"},
      // The iteration plan holds 15 iterations.
      {"", "ITERATIONS 0", " BAD ITERATION COUNT ", "ITERATIONS"},
      {"", "ITERATIONS 16", " BAD ITERATION COUNT ", "ITERATIONS"},
      {"", "ABUNDANCE CHANGE 26 -4.5 0 -3.", " BAD ELEMENT NUMBER ", "element"},
      {"", "ABUNDANCE CHANGE 100 -3.", " BAD ELEMENT NUMBER ", "element"},
      {"", "SURFACE INTENSITY 0", " BAD DIRECTION COUNT ", "SURFACE"},
      {"", "SURFACE INTENSITY 21 1.", " BAD DIRECTION COUNT ", "SURFACE"},
      // The frequency set holds 500 entries.
      {"", "READ FREQUENCIES 0 1 1 SET", " BAD FREQUENCY COUNT ", "count"},
      {"", "READ FREQUENCIES 501 1 1 SET", " BAD FREQUENCY COUNT ", "count"},
      {"", "READ FREQUENCIES 2 0 2 SET", " BAD FREQUENCY INDEX ", "index"},
      {"", "READ FREQUENCIES 2 1 501 SET", " BAD FREQUENCY INDEX ", "index"},
      {"READ FREQUENCIES 2 1 2 SET\n1 500. 1.\n", "501 600. 1.",
       " BAD FREQUENCY INDEX ", "index"},
      {"", "WAVELENGTH 500. 0. 510.", " BAD WAVELENGTH STEP ", "step"},
      {"", "WAVELENGTH 500. 1.0E-30 5.0E37", " BAD WAVELENGTH COUNT ",
       "point count"},
      {"", "WAVELENGTH 510. 1. 500.", " BAD WAVELENGTH COUNT ", "point count"},
      // A number that is no 32-bit integer is no count, index or switch.
      {"", "ITERATIONS 1.0E10", " NUMBER OUT OF RANGE ", "integer range"},
      {"", "PRINT -3000000000", " NUMBER OUT OF RANGE ", "integer range"},
      {"", "OPACITY IFOP 1.0E37", " NUMBER OUT OF RANGE ", "integer range"},
  };
  // Standard error names the card too, as the listing shows it.
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.card);
    EXPECT_EXIT(read_deck(s.before + s.card + "\nBEGIN\n"),
                ::testing::ExitedWithCode(common::exit_program_stop),
                std::string(s.reason) + ".*: " + literally('"' + s.card + '"'));
    EXPECT_EQ(listing(), s.message + column80(s.card) + "\n");
  }
  // A scan that runs off its card shows the card and its column 81.
  const std::pair<std::string, std::string> off_the_end[] = {
      {"", "1IWORDF HAS READ OFF THE END"},
      {"TEFF", "1FREEFF HAS READ OFF THE END"},
      {ifop19, "1FREEFF HAS READ OFF THE END"},
      {"READ DECK 2\n1.0E-3", "1FREEFF HAS READ OFF THE END"},
  };
  for (const auto& [cards, message] : off_the_end) {
    SCOPED_TRACE(cards);
    const std::string last = cards.substr(cards.rfind('\n') + 1);
    EXPECT_EXIT(read_deck(cards + "\nBEGIN\n"),
                ::testing::ExitedWithCode(common::exit_program_stop),
                "read off the end of a card: " + literally('"' + last + '"'));
    EXPECT_EQ(listing(), message + "\n " + column80(last) + "\n  \n");
  }
}

// End of file within a deck is a failure of the file layer.
TEST_F(DeckTest, DeckWithoutBeginOrEnd) {
  EXPECT_EXIT(read_deck("TEFF 5000.\n"),
              ::testing::ExitedWithCode(common::exit_end_of_file), "unit 5");
}

}  // namespace
