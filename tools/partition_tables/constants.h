// Physical constants of the partition-function table generators.
#pragma once

namespace partition_tables {

// CODATA 2018 (exact SI values), CGS units.
inline constexpr double h_planck = 6.62607015e-27;  // erg s
inline constexpr double c_light = 2.99792458e10;    // cm s^-1
inline constexpr double k_boltzmann = 1.380649e-16; // erg K^-1
// Second radiation constant hc/k (cm K): a level at E cm^-1 has the
// Boltzmann factor exp(-E hc_over_k / T).
inline constexpr double hc_over_k = h_planck * c_light / k_boltzmann;

// Wavenumber per electronvolt with which the ionization balance converts its
// ionization potentials (cm^-1 per eV); the table's temperature points and
// its 0.1 eV asymptotic cut are placed with it.
inline constexpr double cm_per_ev = 8065.479;

// Rydberg constant of the hydrogenic completion, R_infinity (cm^-1).
inline constexpr double rydberg_cm = 109737.316;

}  // namespace partition_tables
