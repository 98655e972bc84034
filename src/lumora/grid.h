// The run's wavelength grid: point nu lies at wbegin ratio^(nu - 1), wbegin
// being the first point of the logarithmic grid exp(i ln ratio) at or above
// the synthesis header's start.
#pragma once

#include <cstdint>
#include <optional>

#include "lumora/edge_table.h"
#include "lumora/frequency.h"
#include "lumora/synthesis_file.h"

namespace lumora {

struct RunGrid {
  double wbegin = 0.0;   // nm, the first point
  double resolu = 0.0;
  double ratio = 0.0;    // 1 / resolu + 1
  double ratiolg = 0.0;  // ln ratio
  std::int32_t ixwl = 0; // index of the first point on the whole grid
};

// The grid of resolving power `resolu` from its first point at or above
// `wlbeg` (nm); empty when that point's index does not fit 32 bits.
std::optional<RunGrid> grid_from(double wlbeg, double resolu);

// Fills the frequency-set record (`wbegin`, `deltaw` = resolu, `nulo`,
// `nuhi`, `numnu`) and the range of `trash`; refuses a grid whose index
// does not fit 32 bits, a grid with a point that cannot be solved (see
// grid_fault) and a last point at or above the last edge of `edges` (the
// edge table in force).
RunGrid make_grid(const SynthesisHeader& header, const EdgeTable& edges);

// Wavelength of grid point nu, nm.
double grid_wavelength(const RunGrid& grid, std::int32_t nu);

// The first point of the grid's `length` points that cannot be solved
// (see point_fault); kind none when every point can be.  The grid rises
// from its first point, which has the highest frequency, to its last,
// which has the longest wavelength, so the two ends decide for every
// point between them.
struct GridFault {
  PointFault kind = PointFault::none;
  std::int32_t nu = 0;
  double wave = 0.0;  // nm
};
GridFault grid_fault(const RunGrid& grid, std::int32_t length);

}  // namespace lumora
