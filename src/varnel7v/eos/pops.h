// Populations of one species at every depth of the model.
#pragma once

#include <cstdint>
#include <span>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// pops(code, mode, number): for the species `code` (Z + q/100 for an atom
// or atomic ion, a molecule code of 100 or more; see species.h) fills the
// caller's columns number[k - 1] (column k, rows 0..nrhox - 1 for depths
// 1..nrhox) with
//   mode 1: number density over partition function of the code's stage s,
//   mode 2: number density, mode 3: partition function, mode 4: electrons
//   contributed by the element (cm-3), each in column 1;
//   modes 11 to 13: as 1 to 3 for every stage 1..s, stage k in column k;
//   mode 14: as 4.
// A request with code 0 only brings the equation of state up to date.
//
// Refresh: before it answers, when the pressures are recomputed (ifpres =
// 1) and the temperature structure has changed since the previous call
// (itemp differs from the one seen then, or there was none), it refreshes
// the electron density and the densities of nuclei: nmolec when molecules
// are on (ifmol = 1), nelect otherwise.
//
// Molecules off: atoms and ions from the ionization balance (pfsaha) times
// the element's nuclei xnatom xabund(Z), in every mode, so modes 3 and 13
// give the partition function times that density.
// Molecules on: a molecule from the list's xnfpmol (mode 1), xnmol (2) or
// their ratio (3), by the last digit of the mode, column 1; zeros when the
// list lacks it.  An atomic code takes each stage from the list entry
// within 0.001 of its code (stage s into column 1 for modes 1 to 4, stages
// s down to 1 into columns s..1 for 11 to 14): an element present in the
// list gets 0 for a stage the list lacks and for the electrons (modes 4,
// 14, in columns 1..s for 14); an element absent from the list takes the
// whole request from the balance times the xnatom the equilibrium left.
//
// Reads if (ifmol, ifpres), temp (itemp), rhox (nrhox), state (xnatom),
// elem (xabund), xnmol (code, xnmol, xnfpmol, nummol); writes only the
// caller's columns and, through the refresh, state, xnmol and what nelect
// and nmolec write.
//
// Refused with a message on the listing and a stop: a mode other than 1 to
// 4 and 11 to 14; a code that is not finite, or below 1 but not 0; a stage
// beyond the element's stage count; fewer columns than the request fills;
// and a molecule code while molecules are off ("1MOLECULES OFF").
void pops(double code, std::int32_t mode, std::span<depth_array> number);

// The temperature structure seen by the previous request: `itemp1` is
// valid once `seen`.
struct PopsCache {
  bool seen = false;
  std::int32_t itemp1 = 0;
};

inline PopsCache pops_cache;

}  // namespace varnel7v
