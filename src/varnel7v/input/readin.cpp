/*
 * Reads keyword cards from unit 5 and passes each keyword's code, with the mode, to the handler
 * found in a table. A handler reads its own numbers through the scanner state in `free` and says
 * whether to look for another keyword on the same card, take the next card or finish. On one card
 * the scan alternates between a word and the numbers behind it, and the next word is sought behind
 * the last number read.
 */
#include "varnel7v/input/readin.h"

#include <algorithm>
#include <array>

#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/free.h"

namespace varnel7v {

namespace {

using deck::then;

struct keyword {
  std::int32_t code;
  then (*handler)(std::int32_t mode);
};

// KAPPA is a keyword of the language that is not understood.
then kappa_card(std::int32_t) { deck::not_understood(); }

// In dispatch order.
constexpr std::array<keyword, 26> keywords = {{
    {keyword_code("TEFF"), deck::teff_card},
    {keyword_code("GRAVIT"), deck::gravity_card},
    {keyword_code("OPACIT"), deck::opacity_card},
    {keyword_code("KAPPA"), kappa_card},
    {keyword_code("ITERAT"), deck::iterations_card},
    {keyword_code("MOLECU"), deck::molecules_card},
    {keyword_code("CALCUL"), deck::calculate_card},
    {keyword_code("ABUNDA"), deck::abundance_card},
    {keyword_code("PRINT"), deck::print_card},
    {keyword_code("PUNCH"), deck::punch_card},
    {keyword_code("READ"), deck::read_keyword_card},
    {keyword_code("LTE"), deck::lte_card},
    {keyword_code("NLTE"), deck::nlte_card},
    {keyword_code("BEGIN"), deck::begin_card},
    {keyword_code("SCATTE"), deck::scattering_card},
    {keyword_code("END"), deck::end_card},
    {keyword_code("TITLE"), deck::title_card},
    {keyword_code("CONVEC"), deck::convection_card},
    {keyword_code("TURBUL"), deck::turbulence_card},
    {keyword_code("CHANGE"), deck::change_card},
    {keyword_code("SURFAC"), deck::surface_card},
    {keyword_code("PRESSU"), deck::pressure_card},
    {keyword_code("CORREC"), deck::correction_card},
    {keyword_code("WAVELE"), deck::wavelength_card},
    {keyword_code("SCALE"), deck::scale_card},
    {keyword_code("CALL"), deck::call_card},
}};

// Compile-time checks fix keyword_code's value for four words. Three of them are longer than the
// six letters their table entries spell.
static_assert(keyword_code("TEFF") == 1020133);
static_assert(keyword_code("GRAVITY") == 519223721);
static_assert(keyword_code("SCATTERING") == 1323236444);
static_assert(keyword_code("WAVELENGTH") == 1597906832);

// The table is searched in order and the first matching code wins. A code in no entry goes to
// not_understood.
then dispatch(std::int32_t miac, std::int32_t mode) {
  for (const keyword& k : keywords) {
    if (k.code == miac) return k.handler(mode);
  }
  deck::not_understood();
}

}  // namespace

void readin(std::int32_t mode) {
  // Column 81 is forced blank, and `last` includes it. A word or number reaching column 80 then
  // meets a blank that ends it.
  deck::card[80] = blank_cell;
  free.last = 81;
  free.maxpow = deck_exponent_limit;
  for (;;) {
    // Card step: the first keyword's numbers are read from just behind it.
    free.more = 0;
    // With more = 0, a card with no word on it reads off the end, and that stops the run.
    free.letcol = 1;
    deck::read_card();
    std::int32_t miac = iwordf(deck::card);
    // The first keyword's numbers start right behind it.
    free.numcol = free.letcol;
    for (;;) {
      const then next = dispatch(miac, mode);
      if (next == then::finish) return;
      if (next == then::next_card) break;
      // Next-word step: a further keyword is sought behind the last number
      // read; its own numbers are scanned from where that number ended.
      free.letcol = std::max(free.letcol, free.numcol);
      // With more = 1, an empty rest of card sets iffail and returns 0 instead of stopping.
      free.more = 1;
      miac = iwordf(deck::card);
      // No further word on this card means the next card is read.
      if (free.iffail == 1) break;
      free.more = 0;
    }
  }
}

}  // namespace varnel7v
