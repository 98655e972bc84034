// The HE1, HE2 and HEMINUS sources: the continuous absorption of helium.
#pragma once

#include <cstdint>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The Boltzmann factors exp(-E hckt) of the levels of he1op and he2op and
// their continuum edges, per depth, kept while temp.itemp (and the depth
// count) stays the same.
struct HeliumCache {
  detail::ModelKey model;
  level_arrays<29> he1_boltzmann{};  // the levels in the order of he1op's sum
  depth_array he1_edge{};            // exp(-198310.76 hckt)
  level_arrays<9> he2_boltzmann{};   // [n - 1]
  depth_array he2_edge{};            // exp(-438908.85 hckt)
  depth_array he1_rydberg_hckt{};    // 109722.267 hckt
  depth_array he2_rydberg_hckt{};    // 438889.068 hckt
  depth_array he1_free_free{};       // 3.6919e8 / sqrt(t)
  depth_array he2_free_free{};       // 1476760064 / sqrt(t)
};

inline HeliumCache helium_cache;

// Bound-free absorption of neutral helium from 29 levels (1s2 to n = 5) and
// the levels above them as Kramers' continuum, with the departure
// coefficients bhe1(j,k) of the levels and bhe2(j,1) of the He II ground
// level, plus the free-free absorption of He II ions (coulff(j, 1), the He II
// number density xnfhe(j,2)), per gram into bhe.ahe1; the source function
// into bhe.she1 (bnu where ahe1 <= 0).  Each level k adds
//   A = x g exp(-E hckt) (bhe1 - bhe2 ehvkt) to the absorption and
//   A bnu stim / (bhe1 / bhe2 - ehvkt) to the emission,
// x hydrogenic for n = 4, 5 and fitted for n <= 3; a level with A = 0 adds
// no emission.  Reads freq, temp (hckt, t, tlog), state (xne, rho), bhe.
void he1op();

// Bound-free absorption of He II (hydrogen-like, charge 2) from levels 1..9
// (departure coefficients bhe2(j,1..6), levels 7..9 in thermal equilibrium)
// and the levels above as a continuum, with the Gaunt factors of coulx for
// n <= 6, plus the free-free absorption of He III (coulff(j, 2)), per gram
// into bhe.ahe2, the source function into bhe.she2 (bnu where ahe2 <= 0).
void he2op();

// Free-free absorption of He- (a fit in frequency and temperature), in
// thermal equilibrium without stimulated emission, into bhe.ahemin:
//   (a T + b + c / T) / 1e15 xne / 1e15 xnfphe(j,1) / 1e15 / rho.
void hemiop();

}  // namespace varnel7v
