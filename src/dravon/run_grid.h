// The run's stretch of the logarithmic wavelength grid.
#pragma once

#include <cstdint>

#include "dravon/control_line.h"

namespace dravon {

struct RunGrid {
  double ratio = 0.0;    // 1 + 1/resolu
  double ratiolg = 0.0;  // ln ratio
  std::int64_t ixwlbeg = 0;
  std::int64_t ixwlend = 0;
  double wbegin = 0.0;   // first point, nm
  double wllast = 0.0;   // last point, nm
  std::int32_t length = 0;
  float dwlbeg = 0.0f;   // first step, nm
  float dwllast = 0.0f;  // last step, nm
};

// Fixes the grid from the control line; refuses a range that holds no grid
// point or whose indices do not fit the record's 32-bit fields.
RunGrid make_run_grid(const ControlLine& control);
void print_grid_summary(const RunGrid& grid);

}  // namespace dravon
