// Moments of the radiation field on the fixed optical-depth grid.
#pragma once

#include "varnel7v/numerics/fixed_grid_iteration.h"

namespace varnel7v::detail {

// From the source function xs on the fixed grid: xjs = J - S with the
// operator coefj and xh = H with coefh, each row summed in binary32 in
// increasing m, J - S starting from -S.
void fixed_grid_moments(const GridFloats& xs, GridFloats& xjs, GridFloats& xh);

}  // namespace varnel7v::detail
