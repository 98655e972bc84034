// Iteration of the source function on the fixed optical-depth grid.
#pragma once

#include <array>

#include "varnel7v/numerics/fixed_grid.h"

namespace varnel7v::detail {

using GridFloats = std::array<float, nxtau>;

// Solves S = (1 - alpha) Sbar + alpha J on the fixed grid by Gauss-Seidel
// sweeps from the bottom (point 51) to the top, J being the mean-intensity
// operator coefj applied to S.  Binary32 throughout.  On entry xs holds the
// start values, xsbar the thermal term (1 - alpha) Sbar, xalpha the
// scattering fraction and diag = 1 - alpha coefj(k,k); on return xs holds
// the solution.  A sweep corrects point k by
//   delta = (J(k) alpha(k) + xsbar(k) - xs(k)) / diag(k),
// J(k) summed in increasing m over the values of the moment (points below k
// already corrected in this sweep), and floors the new value at 1e-38.  The
// iteration ends after the first sweep in which no correction exceeded 1e-5
// of its value, or silently after 51 sweeps.  Returns the number of sweeps.
int iterate_fixed_grid(GridFloats& xs, const GridFloats& xsbar,
                       const GridFloats& xalpha, const GridFloats& diag);

}  // namespace varnel7v::detail
