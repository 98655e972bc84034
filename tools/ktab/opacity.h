// Continuum opacity of the atoms-and-ions gas on the Rosseland frequency
// grid of one temperature, and its Rosseland mean.
#pragma once

#include <vector>

#include "constants.h"
#include "opacity_physics/gaunt_ff.h"
#include "opacity_physics/hminus.h"
#include "rosseland.h"
#include "saha.h"

namespace ktab_gen {

// The sources: H I bound-free (shells 1-15 and the rest as a continuum) and
// free-free of all ions of charge 1-3 with the van Hoof Gaunt factor; H-
// bound-free and free-free; He I and He II bound-free; Thomson scattering;
// Rayleigh scattering by ground-state hydrogen.  Absorption includes
// stimulated emission (1 - exp(-h nu / kT)); scattering enters the total
// opacity as it is.  The frequency-dependent cross-sections are formed once
// per temperature as coefficients per unit of the populations they multiply.
class ContinuumOpacity {
 public:
  // donors as from load_donors (H first, He second).
  ContinuumOpacity(double t, const std::vector<Donor>& donors,
                   const FreeFreeGaunt& gaunt, const HMinusBoundFree& hminus);

  // Rosseland mean per gram (cm^2 g^-1) of a gas state at this temperature:
  // 1 / kappa_R = sum_i w_i / kappa_i.
  double rosseland_mean(const Gas& gas) const;

 private:
  RosselandGrid grid_;
  // Per frequency, per unit of:
  std::vector<double> h1_bf_;    // n(H I) / U(H I)
  std::vector<double> he1_bf_;   // n(He I) / U(He I)
  std::vector<double> he2_bf_;   // n(He II) / U(He II)
  std::vector<double> ff_[3];    // n_e n(ions of charge 1, 2, 3)
  std::vector<double> hminus_;   // n(H 1s) n_e, bound-free and free-free
  std::vector<double> rayleigh_; // n(H 1s)
};

}  // namespace ktab_gen
