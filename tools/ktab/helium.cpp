#include "helium.h"

#include <cmath>

#include "constants.h"
#include "hydrogenic.h"

namespace ktab_gen {

HeliumBoundFree::HeliumBoundFree(const Stage& he1, double t) : he1_(&he1) {
  const double hc_kt = erg_per_cm / (k_boltzmann * t);
  for (std::size_t k = 0; k < he1.energy_cm.size(); ++k)
    boltzmann_.push_back(he1.weight[k] * std::exp(-he1.energy_cm[k] * hc_kt));
}

double HeliumBoundFree::operator()(double nu) const {
  const double photon_cm = nu / c_light;
  const double limit = he1_->ionization_cm;
  double sum = 0.0;
  // Levels from the top down, while the photon reaches the continuum.
  for (std::size_t k = he1_->energy_cm.size(); k-- > 1;) {
    const double binding = limit - he1_->energy_cm[k];
    // Levels at or above the limit are skipped without ending the loop, since lower levels below
    // them may still be bound.
    if (binding <= 0.0) continue;  // above the limit: not a bound level
    // Energies ascend, so binding grows towards lower k; once the photon misses one level it
    // misses all below it. Level 0 is left to the fit below.
    if (photon_cm < binding) break;
    const double n_eff = std::sqrt(rydberg_cm / binding);
    sum += boltzmann_[k] * kramers_cross_section(1.0, n_eff, nu) *
           gaunt_bound_free(n_eff, photon_cm / rydberg_cm);
  }
  if (photon_cm >= limit) {
    // x is at least 1 here, the photon energy in units of the ground edge.
    const double x = photon_cm / limit;
    constexpr double a = 7.83e-18, b = 1.66, s = 2.05;
    sum += boltzmann_[0] * a * (b * std::pow(x, -s) + (1.0 - b) * std::pow(x, -s - 1.0));
  }
  return sum;
}

}  // namespace ktab_gen
