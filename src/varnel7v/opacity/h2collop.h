// Collision-induced absorption of H2-H2 and H2-He pairs, a member of the
// COOL group.
//
// Per depth, absorption per gram
//   ah2coll = (k_He(nu, T) n_He + k_H2(nu, T) n_H2) n_H2 / rho (1 - exp(-h nu/kT)),
// with the coefficients k (cm5) of the tables h2h2 and h2he (cool_tables.h:
// Borysow et al. 2001, Jorgensen et al. 2000), 10 to the power of log10 k
// interpolated linearly in the wavenumber between the 250 cm-1 nodes and
// then linearly in T between the 1000 K nodes (held at the 1000 K and
// 7000 K values outside them); n_He is the neutral helium density and n_H2
// the H2 density from the dissociation equilibrium with neutral hydrogen,
//   n_H2 = (2 n_H/U_H b_1)^2 exp(4.478 / kT[eV] - 46.4584 + P(T) - 1.5 ln T),
// P a polynomial in T of degree 6: within 0.035 dex of the equilibrium
// constant from Barklem & Collet's (2016) H2 partition function and D0 =
// 4.478 eV from 1000 to 9000 K.  No absorption above 20000 cm-1.  The
// source function is the Planck function (no source-function term of its
// own).
//
// Records read: freq (freq, stim), temp (t, tkev, tlog, itemp), state
// (rho), rhox (nrhox), bhyd (xnfph stage 1, bhyd level 1), bhe (xnfhe
// stage 1).  Writes freq.waveno = freq / 29979245800 at every call, and
// ah2coll at depths 1..nrhox.  n_H2 is kept and recomputed only when itemp
// (or nrhox) changes.
#pragma once

#include <cstdint>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The H2 densities of the temperature structure that model holds.
struct H2collopCache {
  detail::ModelKey model;
  depth_array xnh2{};  // cm-3
};
inline H2collopCache h2collop_cache;

// n_H2 / n_H^2 (cm3) at the temperature t (K), kT = tkev (eV), tlog = ln t.
double h2_equilibrium(double t, double tkev, double tlog);

// log10 of the H2-H2 and H2-He coefficients (cm5) at the wavenumber waveno
// (cm-1, at most 20000) and the temperature t (K).
struct CollisionCoefficients {
  double h2h2, h2he;
};
CollisionCoefficients h2_collision_coefficients(double waveno, double t);

void h2collop(depth_array& ah2coll);

}  // namespace varnel7v
