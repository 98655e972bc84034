// The depth count of the model as a loop bound.
#pragma once

#include <algorithm>

#include "varnel7v/records/limits.h"
#include "varnel7v/records/rhox.h"

namespace varnel7v::detail {

// rhox.nrhox held to 0..max_depth, so that a loop over the depths never
// leaves the per-depth arrays.
inline int depth_count() { return std::clamp(rhox.nrhox, 0, max_depth); }

}  // namespace varnel7v::detail
