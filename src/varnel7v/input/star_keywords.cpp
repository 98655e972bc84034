// TEFF, GRAVITY, TITLE and ABUNDANCE: the star's parameters, name and
// composition.
#include <cmath>

#include "common/powers.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/constants.h"

namespace varnel7v::deck {

// The target Eddington flux is sigma teff^4 / (4 pi), the factor held to
// single precision.
void set_teff(double t) {
  teff.teff = t;
  flux.flux = constants::target_flux_factor * common::ipow(teff.teff, 4);
}

double gravity_value(double g) { return g < 10.0 ? common::exp10_fixed(g) : g; }

then teff_card(std::int32_t) {
  set_teff(freeff(card));
  return then::next_word;
}

then gravity_card(std::int32_t) {
  teff.grav = gravity_value(freeff(card));
  teff.glog = std::log10(teff.grav);
  return then::next_word;
}

// Columns 7 to 80, whatever stands there and wherever the word stood.
then title_card(std::int32_t) {
  for (int i = 0; i < title_length; ++i) junk.title[i] = card[i + 6];
  return then::next_card;
}

then abundance_card(std::int32_t) {
  const std::int32_t sub = iwordf(card);
  if (sub == keyword_code("SCALE")) {
    free.numcol = free.letcol;
    junk.xscale = freeff(card);
    return then::next_word;
  }
  if (sub != keyword_code("CHANGE")) not_understood();
  // Pairs of element number and abundance to the end of the card.
  free.more = 1;
  for (;;) {
    const double z = freeff(card);
    if (free.iffail == 1) return then::next_card;
    const std::int32_t iz = to_integer(z);
    if (iz < 1 || iz > max_elements) {
      refuse(" BAD ELEMENT NUMBER ", "ABUNDANCE CHANGE element out of range");
    }
    elem.abund[iz - 1] = freeff(card);
  }
}

}  // namespace varnel7v::deck
