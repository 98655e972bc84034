// The logarithmic wavelength grid shared by the whole batch run: point i of
// the whole grid is exp(i ratiolg) nm, ratiolg = ln(1 + 1/resolu).  A run
// covers the points from the first at or above its start wavelength to the
// last strictly below its end wavelength.  All in binary64.
#pragma once

#include <cstdint>
#include <optional>

namespace common {

struct GridPoint {
  std::int64_t index;  // i in exp(i ratiolg)
  double wavelength;   // nm
};

// The first grid point at or above `wlbeg`: the index ln(wlbeg)/ratiolg
// truncated toward zero, raised by one when its wavelength falls below
// `wlbeg`.  Empty when the index is not finite or does not fit 32 bits.
std::optional<GridPoint> first_grid_point(double wlbeg, double ratiolg);

// The last grid point strictly below `wlend`, by the mirror rule.
std::optional<GridPoint> last_grid_point(double wlend, double ratiolg);

// The position of wavelength w (nm) on the run's grid, counted from 1 at the
// run's first point `ixwlbeg`: the nearest grid point in ln w,
// trunc(ln(w)/ratiolg + 0.5) - ixwlbeg + 1.  Empty when it does not fit 32
// bits.
std::optional<std::int32_t> grid_position(double w, double ratiolg,
                                          std::int64_t ixwlbeg);

}  // namespace common
