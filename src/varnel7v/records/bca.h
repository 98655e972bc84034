// Record `bca`: the calcium population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BcaRecord {
  level_arrays<8> bca1 = lte_levels<8>();
  level_arrays<5> bca2 = lte_levels<5>();
  level_arrays<2> xnfpca{};
};

inline BcaRecord bca;

}  // namespace varnel7v
