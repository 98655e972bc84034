// Rayleigh scattering by hydrogen atoms in the ground state.
#pragma once

#include <complex>

namespace opacity_physics {

// The scattering amplitude of a ground-state hydrogen atom in units of the
// free-electron (Thomson) amplitude,
//   R(x) = sum_n f_n x^2 / (x^2 - y_n^2)
//          + integral (df/dy) x^2 / (x^2 - y^2 + i0) dy,
// x the photon frequency and y_n = 1 - 1/n^2 the Lyman frequencies in units
// of the ionization frequency, f_n the exact Lyman oscillator strengths and
// df/dy the exact oscillator-strength density of the Lyman continuum.  The
// cross-section per atom is sigma_T |R(x)|^2 (Kramers-Heisenberg; R = -x^2
// alpha(x) with alpha the dynamic dipole polarizability in units of the
// free-electron value).  R is real below the ionization edge (away from the
// lines, where it has poles); above it, the continuum integral is a
// principal value and the imaginary part is -pi x df/dy (x) / 2.  Near the
// series limit the lines are taken as the smooth oscillator-strength
// density of the series, which joins the continuum's at the edge, so R is
// finite at x = 1 (the limit of R from above the edge).
std::complex<double> rayleigh_amplitude(double x);

}  // namespace opacity_physics
