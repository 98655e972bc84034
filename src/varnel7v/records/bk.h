// Record `bk`: the potassium population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BkRecord {
  level_arrays<8> bk1 = lte_levels<8>();
  level_arrays<1> xnfpk{};
};

inline BkRecord bk;

}  // namespace varnel7v
