// Record `bal`: the aluminium population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BalRecord {
  level_arrays<9> bal1 = lte_levels<9>();
  depth_array aal1{};
  depth_array sal1{};
  level_arrays<2> xnfpal{};
  level_arrays<1> bal2 = lte_levels<1>();
};

inline BalRecord bal;

}  // namespace varnel7v
