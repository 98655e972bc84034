// Record `bmg`: the magnesium population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BmgRecord {
  level_arrays<11> bmg1 = lte_levels<11>();
  depth_array amg1{};
  depth_array smg1{};
  level_arrays<2> xnfpmg{};
  level_arrays<6> bmg2 = lte_levels<6>();
};

inline BmgRecord bmg;

}  // namespace varnel7v
