// Diffusion iteration of the transfer solver below the fixed grid.
#pragma once

#include <span>

namespace varnel7v::detail {

// Iterates S = (1 - alpha) Sbar + alpha J at the model depths maxj+1 ..
// nrhox (all depths when maxj = 1) in the diffusion approximation,
//   H = (1/3) dS/dtau,  J - S = dH/dtau = (1/3) d2S/dtau2,
// valid at optical depths beyond about 20 where the radiation field is
// nearly isotropic.  Reads taushj.taunu, abtot.alpha and the thermal source
// function snubar; sets taushj.snu there (from snubar), and hnu, jmins and
// jnu (hnu from depth max(maxj-1, 1), jmins from maxj, jnu from the first
// iterated depth).  At most 51 passes; the iteration ends when the summed
// relative change of S falls below 1e-5, or silently at the cap.
void deep_layer_iteration(int maxj, std::span<const double> snubar);

}  // namespace varnel7v::detail
