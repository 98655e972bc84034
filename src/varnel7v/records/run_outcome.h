// Record `run_outcome`: what a run of the model iteration has to report
// when its stream of decks ends.
//
// unreadable_cards counts the punched model-deck cards that the deck reader
// would not read back as they were meant (a field of asterisks, a number
// run into the one before it, an exponent the scanner drops...), and the
// FLUX cards of a surface spectrum that hold no number in a field (a value
// that is not finite, a field of asterisks).  The cards
// stay in the punch file as their layouts make them and each is named on
// standard error when it is punched; the END card of the stream then ends
// the run with a non-zero status instead of 0.
#pragma once

#include <cstdint>

namespace varnel7v {

struct RunOutcomeRecord {
  std::int32_t unreadable_cards = 0;
};

inline RunOutcomeRecord run_outcome;

}  // namespace varnel7v
