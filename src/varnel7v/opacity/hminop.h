// The HMINUS and H2PLUS sources: the negative hydrogen ion and the H2+
// molecular ion.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/hminop_table.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// What hminop keeps: its free-free table in wavelength, built on the first
// call, and its per-depth factors of the temperature structure, kept while
// temp.itemp (and the depth count) stays the same.
struct HminopCache {
  bool table_built = false;
  double wfflog[hminus_ff_waves] = {};                   // ln wavelength (nm)
  double fflog[hminus_ff_thetas][hminus_ff_waves] = {};  // ln ff kT per theta
  detail::ModelKey model;
  depth_array theta{};  // 5040 / T
  std::array<int, max_depth> theta_bracket{};  // linter's interval in thetaff
  depth_array xhmin{};  // H- number density
};

inline HminopCache hminop_cache;

// What h2plop keeps: ln xnfph(j,1) of the populations of the temperature
// structure, while temp.itemp (and the depth count) stays the same.
struct H2plopCache {
  detail::ModelKey model;
  depth_array log_neutral{};
};

inline H2plopCache h2plop_cache;

// Piecewise-linear interpolation: ynew(k) = the line through the points of
// the old table that bracket xnew(k), k = 1..nnew; below xold(2) the first
// interval and at or beyond xold(nold) the last one extrapolate.  xold
// ascends (nold >= 2) and so does xnew (the bracket never moves back).  A
// count below its minimum or beyond its array ends the run with a
// diagnostic.
void linter(std::span<const double> xold, std::span<const double> yold, int nold,
            std::span<const double> xnew, std::span<double> ynew, int nnew);

// Bound-free and free-free absorption of H- per gram into bhyd.ahmin and
// its source function into bhyd.shmin, at depths 1..nrhox:
//   free-free  ff(theta, lambda) xnfph(j,1) 2 bhyd(j,1) xne kT / rho, ff the
//              table of hminop_table.h per unit electron pressure (ln ff kT
//              linear in ln lambda, then linear in theta = 5040/T),
//   bound-free sigma(lambda) (1 - ehvkt / bmin) n(H-) / rho, sigma from the
//              table by map1 (0 beyond the threshold, freq <= 1.82365e14),
//              n(H-) = exp(0.754209 / kT[eV]) / (4829599993167872 T^1.5)
//                      bmin bhyd(j,1) xnfph(j,1) xne,
//   shmin = (h bnu stim / (bmin - ehvkt) + ff bnu) / ahmin,
// h the bound-free part.  Where ahmin is 0 (no neutral hydrogen or no
// electrons) shmin is the Planck function; where there are no H- ions the
// bound-free part is 0 (also with bmin = 0), and a bound-free part of 0
// adds no emission.  Reads freq, temp (t, tkev, itemp), state (xne, rho),
// bhyd (bhyd(j,1), bmin, xnfph(j,1)).
void hminop();

// Absorption of H2+ per gram into bhyd.ah2p at depths 1..nrhox, in
// thermal equilibrium (photodissociation of H2+ and free-free of a proton
// with a hydrogen atom, fits in ln freq and freq/1e15):
//   2 exp(-es / kT[eV] + fr + ln xnfph(j,1)) bhyd(j,1) xnfph(j,2) stim / rho;
// nothing above 3.28805e15 Hz.
void h2plop();

}  // namespace varnel7v
