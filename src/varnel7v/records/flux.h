// Record `flux`: the target Eddington flux of the model and, per depth, the
// flux error, its derivative and the frequency-integrated radiative flux of
// the temperature correction.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct FluxRecord {
  double flux = 0.0;     // 4.511793576966738e-6 teff^4
  depth_array flxerr{};  // total flux error, per cent
  depth_array flxdrv{};  // d flxerr / d tauros
  depth_array flxrad{};  // radiative flux
};

inline FluxRecord flux;

}  // namespace varnel7v
