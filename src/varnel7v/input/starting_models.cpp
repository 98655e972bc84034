// READ STARTING and CALCULATE: a temperature law on a Rosseland
// optical-depth grid, given or grey, with the pressures integrated to
// hydrostatic equilibrium.
#include <cmath>

#include "common/powers.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/input/ttaup.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/constants.h"

namespace varnel7v::deck {

namespace {

// With `t` and `tauros` in place: no electrons yet, no turbulence, the
// radiation pressure of a radiation field no weaker than half that of the
// effective temperature, and the pressures and column masses from the
// hydrostatic integration.  The pressure at the top is the radiation
// pressure there.
void hydrostatic_completion() {
  const int n = rhox.nrhox;
  const double half_teff4 = common::ipow(teff.teff, 4) * 0.5;
  for (int j = 0; j < n; ++j) {
    state.xne[j] = 0.0;
    const double t4 = common::ipow(temp.t[j], 4);
    pzero.pradk[j] = constants::grey_radiation_pressure * (t4 > half_teff4 ? t4 : half_teff4);
    turbpr.vturb[j] = 0.0;
    turbpr.pturb[j] = 0.0;
  }
  pzero.pradk0 = pzero.pradk[0];
  pzero.pcon = 0.0;
  pzero.pturb0 = 0.0;
  pzero.pzero = pzero.pradk0;
  for (int j = 0; j < n; ++j) rad.prad[j] = pzero.pradk[j] - pzero.pradk0;
  ttaup(temp.t, abross.tauros, abross.abross, state.ptotal, state.p, rad.prad,
        turbpr.pturb, teff.grav, n);
  for (int j = 0; j < n; ++j) {
    rhox.rhox[j] = state.ptotal[j] / teff.grav;
    state.ptotal[j] = state.ptotal[j] + pzero.pzero;
  }
}

}  // namespace

// Depth cards of optical depth and temperature; a first optical depth of
// 0.0 or below marks a column of log10 values.  The reading goes on behind
// the numbers of the last depth card.
then read_starting() {
  const std::int32_t n = depth_count(freeff(card), 2);
  rhox.nrhox = n;
  for (int j = 0; j < n; ++j) {
    read_card();
    free.numcol = 1;
    abross.tauros[j] = freeff(card);
    temp.t[j] = freeff(card);
  }
  if (abross.tauros[0] <= 0.0) {
    for (int j = 0; j < n; ++j)
      abross.tauros[j] = common::exp10_fixed(abross.tauros[j]);
  }
  hydrostatic_completion();
  return then::next_word;
}

// CALCULATE n tau1lg steplg: the grey temperature law of the Eddington
// approximation with the Hopf function fitted, T^4 = 3/4 teff^4
// (tau + 0.71 - 0.1331 exp(-3.4488 tau)), on n points equally spaced in
// log10 tau from tau1lg.
then calculate_card(std::int32_t) {
  const std::int32_t n = depth_count(freeff(card), 2);
  rhox.nrhox = n;
  const double tau1lg = freeff(card);
  const double steplg = freeff(card);
  for (int j = 0; j < n; ++j) {
    const double tau = common::exp10_fixed(tau1lg + j * steplg);
    abross.tauros[j] = tau;
    temp.t[j] =
        teff.teff *
        std::pow(0.75 * ((tau + 0.71) - 0.1331 * std::exp(-3.4488 * tau)),
                 0.25);
  }
  hydrostatic_completion();
  return then::next_word;
}

}  // namespace varnel7v::deck
