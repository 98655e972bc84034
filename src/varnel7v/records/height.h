// Record `height`: geometric depth per depth point (km).
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct HeightRecord {
  depth_array height{};
};

inline HeightRecord height;

}  // namespace varnel7v
