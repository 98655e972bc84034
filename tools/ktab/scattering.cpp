/*
 * Per-particle scattering cross-sections: Rayleigh by ground-state hydrogen, clamped below 1300 A,
 * and the constant Thomson value.
 */
#include "scattering.h"

#include <algorithm>

#include "constants.h"

namespace ktab_gen {

double hydrogen_rayleigh(double nu) {
  const double angstrom = std::max(c_light / nu * 1e8, 1300.0);
  const double l2 = angstrom * angstrom;
  const double l4 = l2 * l2;
  return 5.799e-13 / l4 + 1.422e-6 / (l4 * l2) + 2.784 / (l4 * l4);
}

double thomson() { return sigma_thomson; }

}  // namespace ktab_gen
