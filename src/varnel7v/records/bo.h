// Record `bo`: the oxygen population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BoRecord {
  level_arrays<13> bo1 = lte_levels<13>();
  level_arrays<1> xnfpo{};
  level_arrays<4> bo2 = lte_levels<4>();
};

inline BoRecord bo;

}  // namespace varnel7v
