// The punch file of the model iteration (unit 7, 80-column text cards):
// the iterated model as a model deck that the deck reader reads back, and
// the emergent spectrum of every frequency point.
#pragma once

#include <cstdint>
#include <span>

namespace varnel7v {

// Cards punched so far in this process: the line number of the last card
// of the punch file, by which a card that would not read back is named.
struct PunchCache {
  std::int64_t cards = 0;
};

inline PunchCache punch_cache;

// The punched model deck after an iteration (`iter.iter`), in the deck
// language: TEFF, GRAVITY and LTE/NLTE; TITLE; OPACITY IFOP; CONVECTION and
// TURBULENCE with their parameters; ABUNDANCE SCALE (three decimals, or
// where those would not read back within 0.5 per cent a seven-column
// exponent form such as 3.16E-3) and ABUNDANCE CHANGE of all 99 elements
// (hydrogen and helium as number fractions, the others as log10); READ
// DECK6 with one depth card per depth (rhox, t, p, xne, abross, accrad,
// vturb in cm/s) and the PRADK card of pradk0; READ DEPARTURE
// COEFFICIENTS when nlteon is nonzero; READ FREQUENCIES with the set when it
// is tabulated (ifwave != 1); BEGIN.  It carries no surface mode,
// scattering, molecule, iteration, print, punch, pressure or correction
// card: a run that reads it back keeps what it holds for those.
//
// Every numeric field is checked as the deck reader will read it: a value
// that is not finite, a field of asterisks, a number that runs into the
// field before it, an exponent of 38 or more in magnitude (which the
// scanner drops), a nonzero value that prints as zero, an abundance scale
// that does not read back within 0.5 per cent, fewer than 2 depths, a
// negative first column mass (read back as a logarithm) and a
// frequency outside 1e7..1e20 Hz (a hole in the set, read back as a
// wavelength or a wavenumber) are named on standard error with the card's
// line number, counted in run_outcome, and the card is punched as its
// layout makes it.
void punch_model_deck();

// The two heading cards of an iteration's surface spectrum: TEFF, GRAVITY
// (five decimals) and LTE/NLTE, then TITLE.
void punch_spectrum_heading();

// The surface-spectrum cards of frequency point `nu` (wavelength `wave` nm,
// frequency freq.freq): for ifsurf <= 1 a FLUX card with the flux `hsurf`,
// the continuum `contin` and their ratio `resid`, followed by a card "FLUX"
// alone after the last point of the set (nu = nuhi); for ifsurf = 2 the
// INTENSITY cards of `surfin` at angle(1..nmu), three directions on the
// first card and five on each further one (the frequency written with the
// letter D); nothing for ifsurf > 2.  A number of a FLUX card that is not
// finite or fills its field with asterisks is named on standard error with
// the card's line number and counted in run_outcome, as a card of the deck
// is; the deck reader's other rules do not apply to a card it never reads.
void punch_spectrum_point(std::int32_t nu, double wave, double hsurf,
                          double contin, double resid,
                          std::span<const double> surfin);

}  // namespace varnel7v
