// Record `bhe`: the helium population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BheRecord {
  level_arrays<29> bhe1 = lte_levels<29>();
  depth_array ahe1{};
  depth_array she1{};
  level_arrays<6> bhe2 = lte_levels<6>();
  depth_array ahe2{};
  depth_array she2{};
  depth_array ahemin{};
  depth_array sighe{};
  level_arrays<3> xnfphe{};
  level_arrays<2> xnfhe{};
};

inline BheRecord bhe;

}  // namespace varnel7v
