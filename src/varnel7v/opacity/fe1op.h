// Bound-free absorption of neutral iron, a member of the COOL group.
//
// The photoionization of Fe I from its many low levels is represented by
// 48 smoothed edges i, each with the edge wavenumber W_i (cm-1), the
// excitation energy E_i (cm-1) and the statistical weight g_i of its lower
// level, and one cross-section shape that rises from the edge to its peak
// of 3e-18 cm2 at 3000 cm-1 above it:
//   x_i(nu) = 3e-18 / (1 + ((W_i + 3000 - nu) / W_i / 0.1)^4),  nu >= W_i.
// Per depth
//   afe1 = sum_i x_i g_i exp(-E_i hc/kT) (1 - exp(-h nu/kT)) N / rho,
// N the number density over partition function of Fe I (xnfpfe, stage 1);
// no edge lies below 21000 cm-1, where afe1 is 0.  The source function is
//   sfe1 = B_nu (1 - exp(-h nu/kT)) / (b - exp(-h nu/kT)),
// with the departure coefficient b of the ground level of Si I (bsi1 level
// 1), which stands in for iron's: the Planck function when b = 1.
//
// Records read: freq (waveno, ehvkt, stim, bnu), temp (hckt, itemp), state
// (rho), rhox (nrhox), bfe (xnfpfe stage 1), bsi (bsi1 level 1).  Written at
// depths 1..nrhox: bfe.afe1, and bfe.sfe1 from 21000 cm-1 up (below it
// sfe1 keeps its value, the 0 of the opacity driver's clearing).  The
// Boltzmann factors of the edges' levels are kept and recomputed only when
// itemp (or nrhox) changes.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

inline constexpr int fe1_edges = 48;

// exp(-E_i hc/kT) of every edge's lower level at every depth, [edge][depth],
// for the temperature structure that model holds.
struct Fe1opCache {
  detail::ModelKey model;
  std::array<depth_array, fe1_edges> boltzmann{};
};
inline Fe1opCache fe1op_cache;

// The edge cross-sections x_i (cm2) at the wavenumber waveno, 0 for the
// edges above it, in table order.
std::array<double, fe1_edges> fe1_cross_sections(double waveno);

void fe1op();

}  // namespace varnel7v
