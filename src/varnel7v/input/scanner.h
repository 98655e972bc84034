// The free-format card scanner of the model deck.
//
// A card is a row of one-character text cells, columns 1..`free.last`
// (the deck reader uses 80 columns and a blank column 81 behind them).
// `iwordf` finds the next word from `free.letcol` and returns its keyword
// code; `freeff` finds the next number from `free.numcol`; `freefr` does
// the same but reads a continuation card from unit 5 when the card has no
// further number.  Running off the card with `free.more` not above 0 writes
// the scanner's message and the card to unit 6 and stops the run.
//
// The scanner's number rules are its own, not those of fixed-column fields:
// a number ends only at a blank or a comma, a letter or any other character
// touching it discards it, an exponent (E, then an optional sign, or a bare
// sign) counts only after a decimal point, and an exponent of magnitude
// `free.maxpow` or more discards the number.  So 1.5E3, 1.5E+3, 1.5E 3 and
// 1.5+3 read as 1500, while 1E5 reads as 5 and 1.5D3 as 3.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "varnel7v/records/text_cell.h"

namespace varnel7v {

// The code of a word: its first six characters read as a base-37 number,
// A..Z = 1..26 and 0..9 = 27..36.  For the keyword tables; the characters
// must be upper-case letters and digits.
constexpr std::int32_t keyword_code(std::string_view word) {
  std::int32_t code = 0;
  for (std::size_t i = 0; i < word.size() && i < 6; ++i) {
    const char ch = word[i];
    const std::int32_t value =
        ch >= 'A' && ch <= 'Z' ? ch - 'A' + 1 : ch - '0' + 27;
    code = code * 37 + value;
  }
  return code;
}

// The exponent limit of the deck's numbers (free.maxpow while readin
// reads a deck): an exponent of 38 or more in magnitude discards a number.
inline constexpr std::int32_t deck_exponent_limit = 38;

// A number found by the scanner's rules in columns first..last of a card:
// its value and the column behind the blank or comma that ends it; found
// is false when the columns hold no complete number.  The state-free core
// of freeff, for whoever must know what the deck reader makes of a field.
struct ScannedNumber {
  bool found = false;
  double value = 0.0;
  std::int32_t next = 0;
};
ScannedNumber scan_number(std::span<const text_cell> card, std::int32_t first,
                          std::int32_t last, std::int32_t maxpow);

std::int32_t iwordf(std::span<const text_cell> card);
double freeff(std::span<const text_cell> card);
double freefr(std::span<text_cell> card);

// The routine that the deck keyword CALL runs: it does nothing.
void dummyr();

// Reads the next card of unit 5 into cells 1..n (80 one-character fields).
void read_card_cells(std::span<text_cell> cells);

// A card as a message on standard error names it: its characters up to
// the last that is not blank, in double quotes ("TEFF 5000. KAPPA").
std::string card_text(std::span<const text_cell> card);

}  // namespace varnel7v
