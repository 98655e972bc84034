// Physical constants of the atmosphere-physics library, in the units the
// library computes in (cgs, eV for energies per particle, Hz, cm-1, nm).
//
// These are the library's own values, and they are deliberately not today's
// recommended values: several differ from them in the last digits (the
// Boltzmann constant 1.38054e-16 against 1.380649e-16, the Planck constant
// 6.6256e-27 against 6.62607015e-27, the atomic mass unit 1.66e-24 against
// 1.66053907e-24).  Every table, fit and stored model of the system was made
// with exactly these numbers, so a result agrees with them bit for bit only
// if they are used as they stand.  Do not "update" them.
//
// Where one routine uses a constant of its own that differs from the
// library-wide one (the convection routine's Boltzmann constant, the
// binary32 speed of light of the frequency set), it has its own name here.
#pragma once

namespace varnel7v::constants {

// ---- fundamental, cgs ------------------------------------------------------
inline constexpr double k_boltzmann = 1.38054e-16;    // erg/K
inline constexpr double k_boltzmann_ev = 8.6171e-5;   // eV/K
inline constexpr double h_planck = 6.6256e-27;        // erg s
inline constexpr double c_light = 29979245800.0;      // cm/s
inline constexpr double amu = 1.66e-24;               // g, atomic mass unit

// The speed of light in nm/s: frequency (Hz) = c_light_nm / wavelength (nm).
inline constexpr double c_light_nm = 2.99792458e17;   // nm/s
// The speed of light in cm/s times 1e-25 held to binary32 precision (the
// factor that turns a wavenumber times 1e25 into a frequency on the
// frequency-set cards), not 2.99792458e-15.
inline constexpr double c_light_e25_binary32 = 2.9979248860408265e-15;

// ---- radiation -------------------------------------------------------------
// 2 h / c^2 x 1e45: the Planck function is
//   B = planck_coefficient (nu / 1e15)^3 exp(-h nu/kT) / (1 - exp(-h nu/kT))
// in erg s-1 cm-2 Hz-1 sr-1.
inline constexpr double planck_coefficient = 0.0147439;
// Target flux factor: flux = target_flux_factor teff^4, an older
// sigma / (4 pi) (1.2e-4 from today's), the Eddington flux of teff.
inline constexpr double target_flux_factor = 4.511793576966738e-6;
// Radiation pressure of the grey starting model, a T^4 / 3 in dyn cm-2 K-4.
inline constexpr double grey_radiation_pressure = 2.521e-15;

// ---- mathematical ----------------------------------------------------------
// ln 10 as 10^x = exp(ln10 x) is formed where a routine takes powers of ten
// through exp (common::exp10_fixed holds the same value).
inline constexpr double ln10 = 2.30258509299405;
// 4 pi as the radiation routines write it (not to full precision).
inline constexpr double four_pi = 12.5664;

// ---- equation of state -----------------------------------------------------
// Wavenumber of one electron volt: E(eV) = E(cm-1) / wavenumbers_per_ev.
inline constexpr double wavenumbers_per_ev = 8065.479;   // cm-1 per eV
// The Saha equation's 2 (2 pi m_e k / h^2)^(3/2), so that
// n(s+1) n_e / n(s) = saha_coefficient T^(3/2) U(s+1)/U(s) exp(-I/kT).
inline constexpr double saha_coefficient = 4.8296e15;   // cm-3 K-3/2
// 4 pi e^2 of the Debye length sqrt(kT / (4 pi e^2 n)).
inline constexpr double debye_coefficient = 2.8965e-18;  // erg cm
// e^2 of the lowering of an ionization potential by e^2 / Debye length.
inline constexpr double lowering_coefficient = 1.44e-7;  // eV cm
// The Rydberg energy of the hydrogenic level sums.
inline constexpr double rydberg_ev = 13.595;             // eV
// hc/k held to binary32 precision (the low-temperature level sums), not
// 1.4387885 to full precision.
inline constexpr double second_radiation_binary32 = 1.4387885332107544;  // cm K
// (2 pi m_e k / h^2)^(3/2): the free electrons' translational partition
// function per cm3 is electron_translational T^(3/2) (half the Saha
// coefficient, the electron's two spin states apart).
inline constexpr double electron_translational = 2.4148e15;  // cm-3 K-3/2
// (2 pi amu k / h^2)^(3/2): a particle of mass m amu has the translational
// partition function atom_translational (m T)^(3/2) per cm3.
inline constexpr double atom_translational = 1.8786e20;  // cm-3 (amu K)-3/2

// ---- opacities -------------------------------------------------------------
// Kramers' photoionization cross-section of a hydrogen-like level times
// n^5 nu^3 / Z^4: sigma = kramers_constant Z^4 / (n^5 nu^3) cm2 (nu in Hz).
inline constexpr double kramers_constant = 2.815e29;       // cm2 Hz3
// Free-free absorption of a singly charged ion per electron and ion,
// without the Gaunt factor: free_free_constant / sqrt(T) / nu^3 cm5.
inline constexpr double free_free_constant = 3.6919e8;     // cm5 K1/2 Hz3
// The ionization frequency of hydrogen from level 1 (Hz).
inline constexpr double hydrogen_edge_hz = 3.28805e15;

// ---- model iteration -------------------------------------------------------

}  // namespace varnel7v::constants
