// Record `bfe`: the iron population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BfeRecord {
  level_arrays<15> bfe1 = lte_levels<15>();
  depth_array afe1{};
  depth_array sfe1{};
  level_arrays<1> xnfpfe{};
};

inline BfeRecord bfe;

}  // namespace varnel7v
