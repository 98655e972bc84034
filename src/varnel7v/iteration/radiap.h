// Radiation pressure, radiative acceleration and radiation energy density.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The frequency sums since the last clearing call, per depth: flux H,
// mean intensity J, abtot H; and the surface K.  The shared records keep
// the last finished values until the next call of mode 3, so a run that
// never finishes (a surface spectrum) leaves the deck's values in place.
struct RadiapCache {
  depth_array h{};
  depth_array edens{};
  depth_array accrad{};
  double pradk0 = 0.0;
};

inline RadiapCache radiap_cache;

// radiap(mode, rcowt) integrates, in the frequency-integration protocol
// (frequency_integration.h), the moments of the radiation field:
//   mode 2  reads taushj (jnu, hnu), abtot (abtot), pzero (knu(1)) and
//           rhox (nrhox), and adds them with weight rcowt (Hz).
//   mode 3  reads flux (flux) and writes, with 4 pi = 12.5664 and c in
//           cm/s, products in that order:
//             pzero.edens  = 4 pi/c int J dnu       (erg cm-3)
//             rad.accrad   = 4 pi/c int abtot H dnu  (cm s-2), scaled by
//                            flux/H where the integrated flux H exceeds
//                            the target flux
//             pzero.pradk0 = 4 pi/c int K(0) dnu    (dyn cm-2), scaled
//                            likewise by the surface flux
//             rad.prad     = running integral of accrad over rhox from
//                            accrad(1) rhox(1)       (dyn cm-2)
//             pzero.pradk  = prad + pradk0.
// The scaling keeps an iteration whose flux is still too high from
// blowing the outer layers away.
void radiap(std::int32_t mode, double rcowt);

}  // namespace varnel7v
