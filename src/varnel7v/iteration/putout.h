// The model listing and the punch file of the model iteration.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

// What putout keeps from one call to the next; every member is set within
// an iteration before it is used.
struct PutoutCache {
  std::int32_t nu = 0;      // number of the current frequency point
  std::int32_t n = 0;       // opacity steps summed for the point so far
  std::int32_t nsteps = 0;  // opacity steps of the point (from iput)
  std::int32_t ifhead = 0;  // 1 once the spectrum heading of the iteration
                            // is written
  std::int32_t jtau1 = 0;   // first depth with taunu > 1 (nrhox + 1: none)
  double hsurf = 0.0;       // surface flux, summed over the steps by weight
  std::array<double, max_mu> surfin{};  // intensities, summed likewise
  double contin = 0.0;  // continuum flux (or first intensity) of the point
  double stepwt = 0.0;  // weight of the last step (from put)
  double wave = 0.0;    // wavelength of the point, nm
  double resid = 0.0;   // flux over continuum
  double tauend = 0.0;  // log10 taunu at the deepest point
};

inline PutoutCache putout_cache;

// putout(mode) writes the listing of the model iteration on unit 6 and the
// punch file on unit 7 (the punched model deck and the surface-spectrum
// cards, punch.h), from the calls the driver makes at fixed points of every
// iteration.  What it lists is set by the print level p = ifprnt(iter):
//   0  nothing (the sums of modes 2 and 3 still run);
//   1  the model table of mode 5 (and, at points with opacity steps, the
//      spectrum heading without lines);
//   2  as 1, plus a flux (or intensity) line per frequency point, a line per
//      opacity step, and the convection and population tables of mode 5;
//   3  as 2, plus the transfer table after every transfer solution;
//   4  as 2, plus the table of the twenty partial opacities (log10) after
//      every transfer solution.
// Modes:
//   1  start of an iteration: resets the point counter (p nonzero) and
//      punches the spectrum heading (p nonzero, punch level q >= 2);
//   2  start of a frequency point: clears the sums; contin = put.put;
//   3  after each transfer solution of the point, with put.put its step
//      weight and put.iput its number of steps: adds hnu(1) and surfi(1..nmu)
//      by weight, lists the step (points with several steps: hnu(1), its
//      log10 and magnitude, hnu(1) / contin) and the per-solution table of
//      level 3 or 4;
//   4  end of the point (p >= 2 only): the flux line (ifsurf 0, 1) with
//      HLAMBDA = hsurf freq / wave, its log10 and magnitude -2.5 log10, HNU,
//      the residual hsurf / contin (1 at a point without opacity steps,
//      whose continuum is its flux, 0 included), the first depth with
//      taunu > 1 and log10 taunu at the bottom (0 and 0.00 for points with
//      steps), or the intensity line (ifsurf 2); then the FLUX or
//      INTENSITY cards (q >= 2);
//   The residuals of a point with opacity steps whose continuum is 0 (of
//   either sign) are 1, on its step lines, its flux line and its FLUX card:
//   the lines have no flux to take.
//   5  end of an iteration: the convection and population tables (p >= 2)
//      and the model table (p >= 1), in which flxcnv is turned into the
//      convective fraction of the flux in place (and with ifcorr = 0
//      flxrad = flux - flxcnv first); then the punched deck when q != 0.
// Every other mode acts as mode 1.  Reads iter, put, freq, mus, taushj,
// abtot, rhox, freset, if_, temp, state, abross, height, rad, flux, conv,
// turbpr, pzero, teff, junk and the partial opacities of bhyd, bhe and ops;
// writes flux.flxrad and conv.flxcnv in mode 5 (p nonzero).  Checks
// nothing: the step and flux lines raise a flux that is not positive to
// 1e-30 before they list it and take its logarithm, and the logarithm of a
// zero optical depth prints what its field can hold.
void putout(std::int32_t mode);

}  // namespace varnel7v
