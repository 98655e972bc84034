// Exact non-relativistic photoionization of the hydrogen atom and of
// hydrogen-like ions, and the oscillator strengths of the Lyman series.
//
// Units are those of the atom with an infinitely heavy nucleus and charge
// Z = 1: cross-sections in a0^2, photoelectron energies kappa2 in Rydberg
// units.  For a nucleus of charge Z and mass M the same numbers hold in
// scaled units: energies in Z^2 Ry (m_e/mu)^-1 and areas in
// (a0 (m_e/mu) / Z)^2, mu the reduced mass, that is
//   sigma_Z,M(kappa2) = sigma(kappa2) (1 + m_e/M)^2 a0^2 / Z^2
// at the photoelectron energy kappa2 Z^2 Ry / (1 + m_e/M).
#pragma once

#include <vector>

namespace opacity_physics {

// Photoionization cross-sections of the sublevels l = 0..n-1 of level n
// (the dipole channels l' = l - 1 and l + 1 summed) at photoelectron energy
// kappa2 >= 0 (kappa2 = 0: at the edge), in a0^2.
//
// The radial dipole integrals come from Burgess's recursion (Burgess 1965,
// Mem. R. astr. Soc. 69, 1; in the form of Storey & Hummer 1991, Comput.
// Phys. Commun. 66, 129): closed forms for the outermost sublevels l = n-1
// and n-2, then a three-term recursion downward in l, carried here in
// normalized form so that every term stays within range up to n = 15 and
// kappa2 = 10^4.  Exact (to rounding) for every n, l and energy; the
// recursion is stable downward in l.
std::vector<double> sublevel_cross_sections(int n, double kappa2);

// The statistically weighted mean over the sublevels,
// sum_l (2l + 1) sigma_nl / n^2 (a0^2): the cross-section of level n with
// its sublevels populated in proportion to their weights.
double level_cross_section(int n, double kappa2);

// 1s cross-section in closed form (Stobbe 1930):
//   sigma = 2^9 pi^2 alpha / (3 e^4) y^-4 exp(4 - 4 arctan(k) / k)
//           / (1 - exp(-2 pi / k)) a0^2,
// y = 1 + kappa2 the photon energy in Rydberg units, k = sqrt(kappa2);
// 2^9 pi^2 alpha / (3 e^4) a0^2 = 6.30e-18 cm^2 at the edge.
double ground_state_cross_section(double kappa2);

// Absorption oscillator strength of the Lyman line 1s -> np, exact:
//   f = 2^8 n^5 (n - 1)^(2n - 4) / (3 (n + 1)^(2n + 4)),
// evaluated for real n >= 2 as well (the smooth density of the series).
double lyman_oscillator_strength(double n);

// Oscillator-strength density of the Lyman series and continuum per unit
// photon energy y (in units of the ionization energy): for y < 1 the
// series smoothed over its lines, f(n) dn/dy with y = 1 - 1/n^2; for
// y >= 1 the continuum, sigma_1s / (4 pi^2 alpha) (sigma in a0^2).  It is
// continuous at the series limit, where both give 2^7 / (3 e^4).  In
// extended precision, for integrals near the limit.
long double lyman_oscillator_density(long double y);

}  // namespace opacity_physics
