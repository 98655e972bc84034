// The depth count of the model as a loop bound, and the key of the caches
// that hold per-model work.
#pragma once

#include <algorithm>
#include <cstdint>

#include "varnel7v/records/limits.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace varnel7v::detail {

// rhox.nrhox held to 0..max_depth, so that a loop over the depths never
// leaves the per-depth arrays.
inline int depth_count() { return std::clamp(rhox.nrhox, 0, max_depth); }

// The temperature structure that a cache's per-model work belongs to: empty
// until filled (so that an itemp of 0 never reuses zeros), then the itemp
// and the depth count it was filled for.
struct ModelKey {
  bool filled = false;
  std::int32_t itemp = 0;
  int nrhox = 0;

  // Whether the work must be done again for the current model of nrhox
  // depths.
  bool stale(int depths) const { return !filled || itemp != temp.itemp || nrhox != depths; }
  void fill(int depths) {
    filled = true;
    itemp = temp.itemp;
    nrhox = depths;
  }
};

}  // namespace varnel7v::detail
