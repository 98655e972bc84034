// The print level of the iteration in progress.
#pragma once

#include <cstdint>

#include "varnel7v/records/iter.h"

namespace varnel7v {

// ifprnt(iter): 0 lists nothing beyond the fixed tables, higher levels list
// more.  An iteration number outside 1..15 (no iteration in progress) has
// level 0.
inline std::int32_t print_level() {
  const std::int32_t i = iter.iter;
  if (i < 1 || i > max_iterations) return 0;
  return iter.ifprnt[i - 1];
}

}  // namespace varnel7v
