// READ DECK, READ DECK6 and READ DEPARTURE: a tabulated model and hydrogen
// departure coefficients, one depth card per depth point.
#include "common/powers.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v::deck {

namespace {

// The next depth card, scanned from column 1.
void next_depth_card() {
  read_card();
  free.numcol = 1;
}

}  // namespace

// A depth card holds rhox and t (both required), then p, xne, abross, the
// sixth column and vturb (missing ones read as 0.0).  The sixth column is
// the radiation pressure for READ DECK and the radiative acceleration for
// READ DECK6, which is followed by one card with the radiation pressure at
// the top.
then read_deck(bool accelerations) {
  const std::int32_t n = depth_count(freeff(card), accelerations ? 2 : 1);
  rhox.nrhox = n;
  for (int j = 0; j < n; ++j) {
    next_depth_card();
    rhox.rhox[j] = freeff(card);
    temp.t[j] = freeff(card);
    free.more = 1;
    state.p[j] = freeff(card);
    state.xne[j] = freeff(card);
    abross.abross[j] = freeff(card);
    rad.prad[j] = freeff(card);
    turbpr.vturb[j] = freeff(card);
    free.more = 0;
  }
  // A negative first column mass marks a column of log10 values.
  if (rhox.rhox[0] < 0.0) {
    for (int j = 0; j < n; ++j)
      rhox.rhox[j] = common::exp10_fixed(rhox.rhox[j]);
  }
  // The turbulent pressure at the top is whatever the previous model left.
  pzero.pradk0 = 0.0;
  pzero.pturb0 = turbpr.pturb[0];
  pzero.pcon = 0.0;
  pzero.pzero = pzero.pcon + pzero.pradk0 + pzero.pturb0;
  if (!accelerations) return then::next_card;

  next_depth_card();
  pzero.pradk0 = freeff(card);
  // The radiation pressure is the integral of the acceleration over the
  // column mass, starting at the top from accrad(1) rhox(1).
  for (int j = 0; j < n; ++j) rad.accrad[j] = rad.prad[j];
  integ(rhox.rhox, rad.accrad, rad.prad, n, rad.accrad[0] * rhox.rhox[0]);
  for (int j = 0; j < n; ++j) pzero.pradk[j] = rad.prad[j] + pzero.pradk0;
  return then::next_card;
}

// Each card: the column mass (not used), hydrogen levels 1 to 6 and H-minus.
then read_departure() {
  const std::int32_t n = depth_count(freeff(card), 1);
  rhox.nrhox = n;
  for (int j = 0; j < n; ++j) {
    next_depth_card();
    freeff(card);
    for (int i = 0; i < 6; ++i) bhyd.bhyd[i][j] = freeff(card);
    bhyd.bmin[j] = freeff(card);
  }
  junk.wlte = make_cell("NLTE");
  if_.nlteon = 1;
  return then::next_card;
}

}  // namespace varnel7v::deck
