// Record `abross`: Rosseland mean opacity per gram and Rosseland optical
// depth per depth.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct AbrossRecord {
  depth_array abross{};  // cm2/g
  depth_array tauros{};
};

inline AbrossRecord abross;

}  // namespace varnel7v
