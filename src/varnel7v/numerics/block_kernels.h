// The parts of the transfer solution that a block of frequency points
// runs in vector lanes (lanes.h), each lane with exactly the operations of
// the one-point routines named below.
#pragma once

#include <array>

#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/lanes.h"
#include "varnel7v/records/limits.h"

namespace varnel7v::detail {

using DepthLanes = std::array<DoubleLanes, max_depth>;
using GridDoubleLanes = std::array<DoubleLanes, nxtau>;
using GridFloatLanes = std::array<FloatLanes, nxtau>;
using LaneCounts = std::array<int, block_points>;

// map1(taunu, f, n, xtau8, fnew, 51) of every lane, for `maps` tables f
// that share the lane's abscissae taunu (n = 2..99 depths, taunu rising).
void map_onto_fixed_grid(const DepthLanes& taunu, int n, int maps,
                         const DepthLanes* const f[],
                         GridDoubleLanes* const fnew[]);

// iterate_fixed_grid for every lane where `active` is set; the other lanes
// keep their values.  A lane that has converged stops changing while the
// others go on.  Returns the sweeps of each lane (0 where not active).
LaneCounts iterate_fixed_grid_block(GridFloatLanes& xs,
                                    const GridFloatLanes& xsbar,
                                    const GridFloatLanes& xalpha,
                                    const GridFloatLanes& diag,
                                    FloatMask active);

}  // namespace varnel7v::detail
