/*
 * Precomputes, for one temperature, each continuum cross-section on the Rosseland frequency grid
 * as a coefficient per unit of the population it multiplies, with absorption already times the
 * stimulated-emission factor. rosseland_mean then only weights these by the populations of a Gas
 * solved at the same temperature and sums w_i / kappa_i over the grid. The constructor reads
 * donors[0] as hydrogen and donors[1] as helium, so the donor order must hold.
 */
#include "opacity.h"

#include <cmath>

#include "constants.h"
#include "helium.h"
#include "hydrogenic.h"
#include "scattering.h"

namespace ktab_gen {

ContinuumOpacity::ContinuumOpacity(double t, const std::vector<Donor>& donors,
                                   const FreeFreeGaunt& gaunt,
                                   const HMinusBoundFree& hminus)
    : grid_(t) {
  const double kt = k_boltzmann * t;
  // stages[0] is the neutral stage and stages[1] the singly ionized one, so he2 is He II.
  const Stage& h1 = donors[0].stages[0];
  const Stage& he1 = donors[1].stages[0];
  const Stage& he2 = donors[1].stages[1];
  const HeliumBoundFree helium(he1, t);
  const double hminus_saha = hminus_saha_factor(t);
  for (double nu : grid_.nu) {
    const double u = h_planck * nu / kt;
    // stim = 1 - e^-u: at u = 1 it is 0.632; expm1 keeps it accurate near u = 1e-3, where it is
    // about 1e-3.
    const double stim = -std::expm1(-u);
    h1_bf_.push_back(hydrogenic_bound_free(1.0, h1.ionization_cm, t, nu) * stim);
    he1_bf_.push_back(helium(nu) * stim);
    he2_bf_.push_back(hydrogenic_bound_free(2.0, he2.ionization_cm, t, nu) * stim);
    for (int z = 1; z <= 3; ++z) {
      // gamma^2 = z^2 Ry / kT for each charge z = 1..3, so ff_[z - 1] holds the coefficient for
      // ions of charge z.
      const double gamma2 = z * z * rydberg_erg / kt;
      ff_[z - 1].push_back(free_free_coefficient(z, t, nu, gaunt(gamma2, u)) * stim);
    }
    // H- free-free is per unit electron pressure n_e k T.
    hminus_.push_back(hminus(nu) * hminus_saha * stim + hminus_free_free(t, nu) * kt);
    rayleigh_.push_back(hydrogen_rayleigh(nu));
  }
}

double ContinuumOpacity::rosseland_mean(const Gas& gas) const {
  const auto& pop = gas.stage_density;
  const auto& part = gas.stage_partition;
  const double h1 = pop[0][0] / part[0][0];
  // n(H I)/U(H I) times the ground weight 2 (with E = 0, the Boltzmann factor is 1) gives the
  // ground-level density.
  const double h1s = 2.0 * h1;  // ground level: g = 2, E = 0
  const double he1 = pop[1][0] / part[1][0];
  const double he2 = pop[1][1] / part[1][1];
  const double ne = gas.electrons;
  const double electron_scattering = thomson() * ne;
  double inverse = 0.0;
  for (std::size_t i = 0; i < grid_.nu.size(); ++i) {
    double kappa = h1 * h1_bf_[i] + he1 * he1_bf_[i] + he2 * he2_bf_[i] +
                   h1s * ne * hminus_[i] + h1s * rayleigh_[i] +
                   electron_scattering;
    for (int z = 1; z <= 3; ++z) kappa += ne * gas.ions_by_charge[z] * ff_[z - 1][i];
    inverse += grid_.weight[i] / kappa;
  }
  // inverse is 1/kappa_R in cm; dividing by the mass density turns the mean into cm^2 g^-1.
  return 1.0 / (inverse * gas.density);
}

}  // namespace ktab_gen
