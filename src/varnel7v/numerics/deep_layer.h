// Diffusion iteration of the transfer solver below the fixed grid.
#pragma once

#include <span>

#include "varnel7v/records/taushj.h"

namespace varnel7v::detail {

// Iterates S = (1 - alpha) Sbar + alpha J at the model depths maxj+1 .. n
// (all depths when maxj = 1) in the diffusion approximation,
//   H = (1/3) dS/dtau,  J - S = dH/dtau = (1/3) d2S/dtau2,
// valid at optical depths beyond about 20 where the radiation field is
// nearly isotropic.  Reads the optical depths taunu of `solution`, the
// scattering fraction alpha and the thermal source function snubar; sets
// snu there (from snubar), and hnu, jmins and jnu of `solution` (hnu from
// depth max(maxj-1, 1), jmins from maxj, jnu from the first iterated
// depth).  At most 51 passes; the iteration ends when the summed relative
// change of S falls below 1e-5, or silently at the cap.
void deep_layer_iteration(int maxj, int n, std::span<const double> alpha,
                          std::span<const double> snubar,
                          TaushjRecord& solution);

}  // namespace varnel7v::detail
