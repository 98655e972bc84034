// READ: the sub-keyword chooses what is read; its numbers stand behind it.
#include "varnel7v/input/deck.h"
#include "varnel7v/input/readmol.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/free.h"

namespace varnel7v::deck {

then read_keyword_card(std::int32_t) {
  const std::int32_t sub = iwordf(card);
  // The numbers are then scanned from just behind the sub-keyword, not from behind READ.
  free.numcol = free.letcol;
  // The reader's own result is returned, so READ FREQUENCIES ends the card while READ MOLECULES
  // does so here.
  if (sub == keyword_code("FREQUE")) return read_frequencies();
  if (sub == keyword_code("DEPART")) return read_departure();
  if (sub == keyword_code("STARTI")) return read_starting();
  if (sub == keyword_code("DECK")) return read_deck(false);
  if (sub == keyword_code("DECK6")) return read_deck(true);
  if (sub == keyword_code("MOLECU")) {
    readmol();
    return then::next_card;
  }
  not_understood();
}

}  // namespace varnel7v::deck
