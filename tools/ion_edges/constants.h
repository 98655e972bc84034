// Physical constants of the ion-edge table generators, CGS units: those of
// the opacity-table generators (CODATA 2018) and a few derived here.
#pragma once

#include <numbers>

#include "opacity_physics/constants.h"

namespace ion_edges {

using opacity_physics::c_light;
using opacity_physics::e_charge;
using opacity_physics::h_planck;
using opacity_physics::k_boltzmann;
using opacity_physics::m_electron;
using opacity_physics::pi;
using opacity_physics::rydberg_cm;

inline constexpr double ev_cm = 8065.543937349212;  // cm^-1 per eV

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
