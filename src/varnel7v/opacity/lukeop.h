// The LUKE group of intermediate ions (N I, O I, Mg II, Si II, Ca II),
// summed into ops.aluke.
#pragma once

#include <cstdint>

namespace varnel7v {

void lukeop();

}  // namespace varnel7v
