// Continuous scattering: Rayleigh scattering by neutral hydrogen, helium
// and molecular hydrogen, and Thomson scattering by free electrons.
#pragma once

#include <cstdint>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// What h2raop keeps: the H2 molecules per gram of the temperature
// structure, while temp.itemp (and the depth count) stays the same.
struct H2raopCache {
  detail::ModelKey model;
  depth_array xnh2{};
};

inline H2raopCache h2raop_cache;

// The Rayleigh cross-section (cm2) of a ground-state hydrogen atom at the
// frequency nu (Hz), from the tables of hrayop_table.h (the scattering
// amplitude R of the atom in units of the free electron's, 6.65e-25 R^2):
//   below 3.288051e13         6.65e-25 R1(1)^2 (nu / 3.288051e13)^4
//   up to 2.4190611e15        R linear in nu between the nodes of R1
//   Lyman alpha to beta,      R linear between the nodes of R2, R3, R4,
//   beta to gamma, gamma      each range ending short of the next line;
//   to delta
//   up to 3288050868158464    6.65e-25 L(1), the value at the edge
//   above                     6.65e-25 |R|^2, |R|^2 from L by map1 in
//                             frequency over the edge
// and 0 in the gaps around the lines Lyman alpha to delta and just below
// the plateau (ranges and interval indexes as hrayop states them).  NaN
// for a NaN frequency.
double hydrogen_rayleigh_cross_section(double nu);

// Rayleigh scattering by neutral hydrogen per gram into bhyd.sigh at depths
// 1..nrhox: the cross-section above times the ground-state population
// xnfph(j,1) 2 bhyd(j,1) over rho.
void hrayop();

// Rayleigh scattering by neutral helium into bhe.sighe: the fit
//   sigma = 5.484e-14 / w^4 (1 + (5.94e10 / (w^2 - 2.9e5) + 2.44e5) / w^2)^2
// (w the wavelength in Angstrom, the frequency held at 5.15e15 Hz and below)
// times xnfphe(j,1) bhe1(j,1) / rho.
void heraop();

// Rayleigh scattering by molecular hydrogen into bhyd.sigh2: the fit
//   sigma = (1.28e-6 / w^2 + 8.14e-13 + 1.61 / w^4) / w^4
// (w in Angstrom, the frequency held at 2.922e15 Hz and below) times the H2
// molecules per gram from the dissociation equilibrium of the hydrogen
// atoms (2 xnfph(j,1) bhyd(j,1))^2 exp(4.477/kT[eV] - 46.628 + a quartic in
// T - 1.5 ln T) / rho, kept per temperature structure.
void h2raop();

// Thomson scattering into ops.sigel: 6.653e-25 xne / rho.
void elecop();

}  // namespace varnel7v
