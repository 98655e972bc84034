/*
 * Supplies hydrogen-like bound-free cross-sections and the free-free coefficient.
 * kramers_cross_section and gaunt_bound_free are the building blocks. hydrogenic_bound_free
 * combines them over shells 15 down to 1 and adds a closed-form integral for the shells above 15.
 */
#include "hydrogenic.h"

#include <algorithm>
#include <cmath>

#include "constants.h"

namespace ktab_gen {
namespace {

// 64 pi^4 m e^10 / (3 sqrt(3) c h^6), cm^2 Hz^3.
const double kramers = 64.0 * std::pow(pi, 4) * m_electron *
                       std::pow(e_charge, 10) /
                       (3.0 * std::sqrt(3.0) * c_light * std::pow(h_planck, 6));

// Shells summed one by one; those above are integrated.
constexpr int explicit_shells = 15;

}  // namespace

double kramers_cross_section(double z, double n, double nu) {
  return kramers * std::pow(z, 4) / (std::pow(n, 5) * nu * nu * nu);
}

double gaunt_bound_free(double n, double e) {
  return 1.0 - 0.3456 * std::cbrt(e) * (1.0 / (n * n * e) - 0.5);
}

double hydrogenic_bound_free(double z, double ionization_cm, double t,
                             double nu) {
  const double hc_kt = erg_per_cm / (k_boltzmann * t);
  const double photon_cm = nu / c_light;
  const double e = photon_cm / ionization_cm;
  double sum = 0.0;
  // Shells from the top down, while the photon reaches their edges.
  for (int n = explicit_shells; n >= 1; --n) {
    const double nn = static_cast<double>(n) * n;
    // Edges I / n^2 grow as n falls, so the first shell out of reach ends the loop. For example, a
    // photon at I / 10 includes n >= 4 (I / 16 is below it) and stops at n = 3 (I / 9 is above
    // it).
    if (photon_cm < ionization_cm / nn) break;
    const double excitation = ionization_cm * (1.0 - 1.0 / nn);
    sum += 2.0 * nn * std::exp(-excitation * hc_kt) *
           kramers_cross_section(z, n, nu) * gaunt_bound_free(n, e);
  }
  const double n1 = explicit_shells + 1.0;
  // n1^2 = 256. If the photon lies below I / 256, the integral covers only the high shells whose
  // edges it reaches.
  const double lowest_edge = std::min(ionization_cm / (n1 * n1), photon_cm);
  sum += kramers * std::pow(z, 4) / (nu * nu * nu) /
         (ionization_cm * hc_kt) *
         (std::exp(-(ionization_cm - lowest_edge) * hc_kt) -
          std::exp(-ionization_cm * hc_kt));
  return sum;
}

double free_free_coefficient(double z, double t, double nu, double gaunt) {
  // The constant is computed on the first call only.
  static const double coefficient =
      4.0 * std::pow(e_charge, 6) / (3.0 * m_electron * h_planck * c_light) *
      std::sqrt(2.0 * pi / (3.0 * k_boltzmann * m_electron));
  return coefficient * z * z / std::sqrt(t) / (nu * nu * nu) * gaunt;
}

}  // namespace ktab_gen
