// Record `bsi`: the silicon population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BsiRecord {
  level_arrays<11> bsi1 = lte_levels<11>();
  depth_array asi1{};
  depth_array ssi1{};
  level_arrays<2> xnfpsi{};
  level_arrays<10> bsi2 = lte_levels<10>();
};

inline BsiRecord bsi;

}  // namespace varnel7v
