// Physical constants of the ion-edge table generators, CGS units: CODATA
// 2018 recommended values (exact where the SI fixes them).
#pragma once

#include <numbers>

namespace ion_edges {

inline constexpr double pi = std::numbers::pi;
inline constexpr double h_planck = 6.62607015e-27;         // erg s
inline constexpr double c_light = 2.99792458e10;           // cm s^-1
inline constexpr double k_boltzmann = 1.380649e-16;        // erg K^-1
inline constexpr double m_electron = 9.1093837015e-28;     // g
inline constexpr double e_charge = 4.803204712570263e-10;  // esu
inline constexpr double rydberg_cm = 109737.31568160;      // R_infinity, cm^-1
inline constexpr double ev_cm = 8065.543937349212;         // cm^-1 per eV

// Second radiation constant h c / k (cm K): E/kT = E_cm c2 / T.
inline constexpr double c2 = h_planck * c_light / k_boltzmann;

// Kramers' photoionization cross-section of a hydrogen-like level of
// principal (or effective) quantum number n in charge z is
// kramers_constant z^4 / (n^5 nu^3) cm2 (nu in Hz):
// 64 pi^4 m e^10 / (3 sqrt(3) c h^6).
inline const double kramers_constant =
    64.0 * pi * pi * pi * pi * m_electron * e_charge * e_charge * e_charge *
    e_charge * e_charge * e_charge * e_charge * e_charge * e_charge * e_charge /
    (3.0 * std::numbers::sqrt3 * c_light * h_planck * h_planck * h_planck *
     h_planck * h_planck * h_planck);

}  // namespace ion_edges
