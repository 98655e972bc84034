// ITERATIONS, PRINT and PUNCH: the plan of the model iteration.
#include <algorithm>
#include <array>

#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/iter.h"

namespace varnel7v::deck {

namespace {

// One level per iteration, as many as ITERATIONS gave (one before any
// ITERATIONS card).
void read_plan(std::array<std::int32_t, max_iterations>& levels) {
  const int n = std::max(iter.numits, 1);
  for (int i = 0; i < n; ++i) levels[i] = to_integer(freeff(card));
}

}  // namespace

// The default plan punches after the last iteration only.
then iterations_card(std::int32_t) {
  const std::int32_t n = to_integer(freeff(card));
  if (n < 1 || n > max_iterations) {
    refuse(" BAD ITERATION COUNT ", "ITERATIONS count out of range");
  }
  iter.numits = n;
  iter.ifpnch.fill(0);
  iter.ifpnch[n - 1] = 1;
  return then::next_word;
}

then print_card(std::int32_t) {
  read_plan(iter.ifprnt);
  return then::next_word;
}

then punch_card(std::int32_t) {
  read_plan(iter.ifpnch);
  return then::next_word;
}

}  // namespace varnel7v::deck
