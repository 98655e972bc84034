// Bound-free and free-free absorption of hydrogen-like ions (H I, He II).
#pragma once

namespace ktab_gen {

// Kramers' semiclassical photoionization cross-section of shell n of a
// hydrogen-like ion of nuclear charge z, summed over the shell's sublevels:
// sigma = 64 pi^4 m e^10 z^4 / (3 sqrt(3) c h^6 n^5 nu^3)
//       = 2.815e29 z^4 / (n^5 nu^3) cm^2 (nu in Hz), above the shell's edge.
double kramers_cross_section(double z, double n, double nu);

// Bound-free Gaunt factor of shell n (Menzel & Pekeris 1935, first-order
// expansion as given in Gray, The Observation and Analysis of Stellar
// Photospheres): g = 1 - 0.3456 e^(1/3) (1 / (n^2 e) - 1/2), e = h nu / I the
// photon energy over the ion's ionization energy.  Within a few per cent of
// the exact values from the edge to a few times the edge frequency; it grows
// too fast far above the edge, where the opacity is large and carries no
// weight in a Rosseland mean.
double gaunt_bound_free(double n, double e);

// Bound-free absorption cross-section per (stage number density / partition
// function) of a hydrogen-like stage with ionization energy I (cm^-1) and
// nuclear charge z, at temperature t (K) and frequency nu (Hz), without
// stimulated emission: sum over shells n = 1..15 (g = 2 n^2,
// E_n = I (1 - 1/n^2)) of g exp(-E_n/kT) sigma_n g_bf, plus the shells above
// 15 as a continuum (Unsoeld's integral over n with g_bf = 1):
// K z^4 / nu^3 (kT / I) [exp(-(I - min(I / 256, h nu)) / kT) - exp(-I / kT)].
// cm^2.
double hydrogenic_bound_free(double z, double ionization_cm, double t,
                             double nu);

// Free-free absorption coefficient per (electron density x ion density) of an
// ion of charge z, without stimulated emission (Kramers' formula with a Gaunt
// factor): 4 e^6 / (3 m h c) sqrt(2 pi / (3 k m)) z^2 T^(-1/2) nu^-3 g_ff
// = 3.69e8 z^2 T^(-1/2) nu^-3 g_ff cm^5.
double free_free_coefficient(double z, double t, double nu, double gaunt);

}  // namespace ktab_gen
