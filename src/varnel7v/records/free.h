// Record `free`: the state of the free-format card scanner, shared by the
// scanner and the deck reader.
//
// Columns are 1-based, as the scanner counts them; column `last` (81) is
// the blank cell behind the 80 columns of a card.  Outside the namespace
// name it varnel7v::free: under a using-directive the C library's free
// would make the plain name ambiguous.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"
#include "varnel7v/records/text_cell.h"

namespace varnel7v {

struct FreeRecord {
  // last word read, one character per cell
  std::array<text_cell, 6> word = filled<text_cell, 6>(blank_cell);
  std::int32_t numcol = 0;  // column where the next number scan starts
  std::int32_t letcol = 0;  // column where the next word scan starts
  std::int32_t last = 0;    // last column scanned
  std::int32_t more = 0;    // > 0: running off the card is not an error
  std::int32_t iffail = 0;  // 1 when the last scan ran off the card
  std::int32_t maxpow = 0;  // exponent limit of numbers
};

inline FreeRecord free;

}  // namespace varnel7v
