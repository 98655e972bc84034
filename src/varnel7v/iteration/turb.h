// The microturbulence law of the model deck.
#pragma once

namespace varnel7v {

// turb() evaluates, per depth, the deck's turbulence law in km/s
//   vturb = trbfdg rho^trbpow + trbsnd velsnd + trbcon
// (velsnd the sound speed in km/s) and writes turbpr.vturb in cm/s and the
// turbulent pressure turbpr.pturb = rho vturb^2 / 2 (dyn cm-2).  Reads
// state (rho) and turbpr (trbfdg, trbpow, trbsnd, trbcon); the sound speed
// is that of the convection model of this iteration, 0 when convection has
// not been computed in it (convec.h), and its term counts only when trbsnd
// is not 0 (a sound speed that is no number then leaves the law a number).
void turb();

}  // namespace varnel7v
