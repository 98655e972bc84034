// The HOT group: free-free and bound-free absorption of hot ions, summed
// into ops.ahot.
#pragma once

#include <cstdint>

namespace varnel7v {

void hotop();

}  // namespace varnel7v
