// Record `bc`: the carbon population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BcRecord {
  level_arrays<14> bc1 = lte_levels<14>();
  depth_array ac1{};
  depth_array sc1{};
  level_arrays<2> xnfpc{};
  level_arrays<6> bc2 = lte_levels<6>();
};

inline BcRecord bc;

}  // namespace varnel7v
