// Record `turbpr`: microturbulent velocity and turbulent pressure per depth,
// and the parameters of the turbulence law (km/s) with its switch.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct TurbprRecord {
  depth_array vturb{};  // cm/s
  depth_array pturb{};  // dyn/cm2
  double trbfdg = 0.0;
  double trbcon = 0.0;
  double trbpow = 0.0;
  double trbsnd = 0.0;
  std::int32_t ifturb = 0;
};

inline TurbprRecord turbpr;

}  // namespace varnel7v
