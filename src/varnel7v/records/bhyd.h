// Record `bhyd`: the hydrogen and H-minus population record.
// Departure coefficients (members beginning with b) start at 1.0, thermal
// equilibrium; number densities (xnf..., over partition function xnfp...)
// and the partial absorption, source-function and scattering arrays start
// at 0.0.  Members with levels or stages are stored [level][depth].
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct BhydRecord {
  level_arrays<8> bhyd = lte_levels<8>();
  depth_array ahyd{};
  depth_array shyd{};
  depth_array ah2p{};
  depth_array bmin = filled<double, max_depth>(1.0);
  depth_array ahmin{};
  depth_array shmin{};
  depth_array sigh{};
  depth_array sigh2{};
  depth_array ahline{};
  depth_array shline{};
  level_arrays<2> xnfph{};
  depth_array xnfh{};
};

inline BhydRecord bhyd;

}  // namespace varnel7v
