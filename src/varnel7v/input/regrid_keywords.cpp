// CHANGE and SCALE: the model in store interpolated onto new column-mass
// points, or onto a new logarithmic Rosseland optical-depth grid, the
// latter optionally rescaled to a new effective temperature and gravity.
// The arrays of `conv` serve as work space and keep the work values.
#include <cmath>

#include "common/powers.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/input/ttaup.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v::deck {

// CHANGE n r1 ... rn: the new points may continue over following cards and
// must not decrease.  accrad, tauros, ptotal and pturb are not carried
// over; the completion derives the rest.
then change_card(std::int32_t) {
  const std::int32_t n = depth_count(freeff(card), 1);
  const int nold = rhox.nrhox;
  if (nold < 2) {
    refuse(" NO MODEL TO INTERPOLATE ", "CHANGE needs a model of 2 points");
  }
  depth_array& rhoxa = conv.vconv;
  for (int i = 0; i < n; ++i) rhoxa[i] = freefr(card);
  for (int i = 1; i < n; ++i) {
    if (rhoxa[i] < rhoxa[i - 1]) {
      refuse(" CHANGE POINTS DECREASE ", "CHANGE points decrease");
    }
  }
  map1(rhox.rhox, temp.t, nold, rhoxa, conv.dltdlp, n);
  map1(rhox.rhox, state.p, nold, rhoxa, conv.heatcp, n);
  map1(rhox.rhox, state.xne, nold, rhoxa, conv.dlrdlt, n);
  map1(rhox.rhox, abross.abross, nold, rhoxa, conv.velsnd, n);
  map1(rhox.rhox, turbpr.vturb, nold, rhoxa, conv.grdadb, n);
  map1(rhox.rhox, rad.prad, nold, rhoxa, conv.hscale, n);
  map1(rhox.rhox, bhyd.bmin, nold, rhoxa, conv.flxcnv, n);
  for (int j = 0; j < n; ++j) {
    temp.t[j] = conv.dltdlp[j];
    state.p[j] = conv.heatcp[j];
    state.xne[j] = conv.dlrdlt[j];
    abross.abross[j] = conv.velsnd[j];
    turbpr.vturb[j] = conv.grdadb[j];
    rad.prad[j] = conv.hscale[j];
    pzero.pradk[j] = rad.prad[j] + pzero.pradk0;
    bhyd.bmin[j] = conv.flxcnv[j];
  }
  for (int i = 0; i < 6; ++i) {
    map1(rhox.rhox, bhyd.bhyd[i], nold, rhoxa, conv.dltdlp, n);
    for (int j = 0; j < n; ++j) bhyd.bhyd[i][j] = conv.dltdlp[j];
  }
  rhox.nrhox = n;
  for (int j = 0; j < n; ++j) rhox.rhox[j] = rhoxa[j];
  return then::next_word;
}

// SCALE n tau1lg steplg [teff1 gnew]: the first n points of the model in
// store go onto the grid taustd = 10^(tau1lg + (j - 1) steplg) of their own
// Rosseland optical depth (kept in xnatom until the completion).  A new
// effective temperature scales the temperatures and the radiation
// pressures with it, and the pressures are integrated anew for the new
// gravity.
then scale_card(std::int32_t) {
  const std::int32_t n = depth_count(freeff(card), 2);
  if (n > rhox.nrhox) {
    refuse(" SCALE BEYOND THE MODEL ", "SCALE count above the model's depths");
  }
  rhox.nrhox = n;
  const double tau1lg = freeff(card);
  const double steplg = freeff(card);
  free.more = 1;
  const double teff1 = freeff(card);
  const double gnew = gravity_value(freeff(card));
  free.more = 0;
  depth_array& taustd = state.xnatom;
  for (int j = 0; j < n; ++j)
    taustd[j] = common::exp10_fixed(tau1lg + j * steplg);
  integ(rhox.rhox, abross.abross, abross.tauros, n,
        abross.abross[0] * rhox.rhox[0]);
  abross.tauros[0] = 0.0;
  const depth_array& tauros = abross.tauros;
  map1(tauros, rhox.rhox, n, taustd, conv.dltdlp, n);
  map1(tauros, temp.t, n, taustd, conv.heatcp, n);
  map1(tauros, state.p, n, taustd, conv.dlrdlt, n);
  map1(tauros, state.xne, n, taustd, conv.velsnd, n);
  map1(tauros, abross.abross, n, taustd, conv.grdadb, n);
  map1(tauros, rad.prad, n, taustd, conv.hscale, n);
  map1(tauros, turbpr.vturb, n, taustd, conv.flxcnv, n);
  map1(tauros, bhyd.bmin, n, taustd, conv.vconv, n);
  for (int j = 0; j < n; ++j) {
    rhox.rhox[j] = conv.dltdlp[j];
    temp.t[j] = conv.heatcp[j];
    state.p[j] = conv.dlrdlt[j];
    state.xne[j] = conv.velsnd[j];
    abross.abross[j] = conv.grdadb[j];
    rad.prad[j] = conv.hscale[j];
    pzero.pradk[j] = rad.prad[j] + pzero.pradk0;
    turbpr.vturb[j] = conv.flxcnv[j];
    bhyd.bmin[j] = conv.vconv[j];
  }
  for (int i = 0; i < 6; ++i) {
    map1(tauros, bhyd.bhyd[i], n, taustd, conv.dltdlp, n);
    for (int j = 0; j < n; ++j) bhyd.bhyd[i][j] = conv.dltdlp[j];
  }
  // Without a new effective temperature and gravity the model is only
  // interpolated, and tauros keeps the old model's optical depths.
  if (teff1 == 0.0 || (teff1 == teff.teff && gnew == teff.grav)) {
    return then::next_word;
  }
  const double r4 = common::ipow(teff1 / teff.teff, 4);
  for (int j = 0; j < n; ++j) {
    abross.tauros[j] = taustd[j];
    temp.t[j] = (temp.t[j] * teff1) / teff.teff;
    turbpr.pturb[j] = 0.0;
    pzero.pradk[j] = pzero.pradk[j] * r4;
    rad.prad[j] = rad.prad[j] * r4;
  }
  pzero.pradk0 = pzero.pradk0 * r4;
  pzero.pzero = pzero.pcon + pzero.pradk0 + pzero.pturb0;
  set_teff(teff1);
  teff.grav = gnew;
  teff.glog = std::log10(teff.grav);
  ttaup(temp.t, abross.tauros, abross.abross, state.ptotal, state.p, rad.prad,
        turbpr.pturb, teff.grav, n);
  for (int j = 0; j < n; ++j) {
    rhox.rhox[j] = state.ptotal[j] / teff.grav;
    state.ptotal[j] = state.ptotal[j] + pzero.pzero;
  }
  return then::next_word;
}

}  // namespace varnel7v::deck
