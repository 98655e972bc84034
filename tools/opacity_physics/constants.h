// Physical constants of the opacity-table generators, CGS units.
//
// CODATA 2018 recommended values (exact where the SI fixes them: h, c, k,
// the elementary charge).
#pragma once

#include <numbers>

namespace opacity_physics {

inline constexpr double pi = std::numbers::pi;
inline constexpr double h_planck = 6.62607015e-27;        // erg s
inline constexpr double c_light = 2.99792458e10;          // cm s^-1
inline constexpr double k_boltzmann = 1.380649e-16;       // erg K^-1
inline constexpr double m_electron = 9.1093837015e-28;    // g
inline constexpr double e_charge = 4.803204712570263e-10; // esu (1.602176634e-19 C)
inline constexpr double amu = 1.66053906660e-24;          // g
inline constexpr double sigma_thomson = 6.6524587321e-25; // cm^2
inline constexpr double rydberg_cm = 109737.31568160;     // R_infinity, cm^-1
inline constexpr double ev_erg = 1.602176634e-12;         // erg per eV
inline constexpr double m_proton = 1.67262192369e-24;     // g
inline constexpr double alpha_fs = 7.2973525693e-3;       // fine-structure constant
inline constexpr double bohr_radius = 5.29177210903e-9;   // a0, cm

// Energy of a wavenumber: E = h c sigma.
inline constexpr double erg_per_cm = h_planck * c_light;
inline constexpr double rydberg_erg = rydberg_cm * erg_per_cm;

}  // namespace opacity_physics
