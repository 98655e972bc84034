// The model-iteration driver of the atmosphere-physics library.
#pragma once

namespace varnel7v {

// varnel7v() reads model decks one after another from unit 5 with
// readin(1) and iterates each model numits times (at least once) towards
// radiative and hydrostatic equilibrium, handing every result to the
// listing and punch routine putout (putout.h).  It never returns: the run
// ends at the END card of the stream (status 0, or 1 when a punched card
// would not read back), or at a stop with its message on the listing and a
// line on standard error (status 1).
//
// Per deck, before the first iteration: the frequency set is refused when
// a point of nulo..nuhi has a frequency that is not positive and finite or
// a weight that is not finite (" BAD FREQUENCY POINT"), and the model when
// a temperature is not a positive number or the column masses are not
// finite and increasing (RHOX and T are dumped).
//
// Per iteration (iterate_model):
//  1. iter = the iteration number; itemp raised by it (driver_steps.h).
//  2. When ifpres != 0: pzero = pcon + pradk0 + pturb0, and per depth
//     ptotal = grav rhox + pzero, p = grav rhox - prad - pturb - pcon; at the
//     first depth whose p is not positive the arrays J, P, PZERO, ACCRAD and
//     PRAD are dumped with w and the run stops.  Then pops(0, 1, xne)
//     brings the electron density up to date.
//  3. The populations of H, He, B, C, O, Na, Mg, Al, Si, Ca, Fe (and CH, OH
//     when ifmol = 1) from the equation of state; putout(1); the clearing
//     calls of the frequency integrals: tcorr (ifcorr = 1), ross, radiap,
//     stateq (nlteon = 1).
//  4. For nu = nulo..nuhi: the frequency record of the point; then, with
//     neither LINES nor LINESCAT on, putout(2), the opacities (kapp), the
//     transfer solution (trasol), the adding calls with the point's weight
//     (tcorr, radiap, ross, stateq; only for ifsurf <= 0), putout(3) and
//     putout(4); otherwise the opacity-distribution branch: the continuum
//     alone is solved and saved in `cont`, then one transfer solution per
//     opacity step until the steps left no longer lower the flux
//     (driver_steps.h), which are then merged into one step that reuses the
//     saved continuum solution.  After the opacities of every solution a
//     depth without absorption (acont + aline not positive) stops the run
//     (" NO ABSORPTION AT DEPTH").
//  5. ifsurf > 0: the deck is done after its first frequency loop.
//     Otherwise ross finishes, convec runs (ifpres = 1), radiap, tcorr and
//     stateq finish, high and turb (ifturb = 1) follow; a model whose
//     temperatures are not positive numbers or whose column masses are not
//     finite and increasing is dumped (J, RHOX, T) and the run stops;
//     otherwise putout(5) lists and punches it.
[[noreturn]] void varnel7v();

// The iterations of the deck in store (steps 1 to 5 above, numits times).
void iterate_model();

}  // namespace varnel7v
