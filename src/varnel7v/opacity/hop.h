// The H1 source: the continuous absorption of neutral hydrogen.
#pragma once

#include <cstdint>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The factors of hop that depend on the temperature structure alone, per
// depth, kept while temp.itemp (and the depth count) stays the same.
struct HopCache {
  detail::ModelKey model;
  level_arrays<15> boltzmann{};  // [n - 1]: exp(-E_n hckt), levels 2..15
  depth_array edge{};            // exp(-109678.764 hckt)
  depth_array rydberg_hckt{};    // 109677.576 hckt
  depth_array free_free{};       // 3.6919e8 / sqrt(t)
};

inline HopCache hop_cache;

// Bound-free absorption of neutral hydrogen from levels 1..15 and from the
// levels above as a continuum, and the free-free absorption of protons,
// per gram, with stimulated emission, into bhyd.ahyd at depths 1..nrhox,
// and its source function into bhyd.shyd where ahyd > 0:
//   levels n = 15 down to 1 while waveno >= the level's threshold
//   109678.764 / n^2 cm-1 (a NaN passes), each adding
//     A = x 2n^2 exp(-E_n hckt) (b_n - ehvkt)   to the absorption,
//     A bnu stim / (b_n - ehvkt)                to the emission,
//   with x = xkarsas(freq, 1, n, n), E_n its excitation (cm-1), b_n the
//   departure coefficient bhyd(j, n) for n <= 6 and 1 (b_n - ehvkt = stim)
//   for n = 7..15; the levels above 15 as Kramers' continuum
//     2.815e29/nu^3 / (109677.576 hckt) (exp(-max(109250.336, 109678.764
//     - waveno) hckt) - exp(-109678.764 hckt)) stim,
//   in thermal equilibrium; both sums times xnfph(j,1) (neutral hydrogen
//   over its partition function) / rho; then the proton free-free
//   3.6919e8 / sqrt(T) g_ff / nu^3 xne xnfph(j,2) stim / rho (coulff(j, 1)).
// A level whose absorption A is exactly 0 adds nothing to the emission (its
// source function is taken as the Planck function), so that b_n = ehvkt,
// where A and the denominator both vanish, gives no NaN.  Reads freq, temp
// (hckt, t, tlog), state (xne, rho), bhyd (bhyd, xnfph).
void hop();

}  // namespace varnel7v
