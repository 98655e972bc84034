// Record `bb`: the boron population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BbRecord {
  level_arrays<7> bb1 = lte_levels<7>();
  level_arrays<1> xnfpb{};
};

inline BbRecord bb;

}  // namespace varnel7v
