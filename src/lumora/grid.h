// The run's wavelength grid: point nu lies at wbegin ratio^(nu - 1), wbegin
// being the first point of the logarithmic grid exp(i ln ratio) at or above
// the synthesis header's start.
#pragma once

#include <cstdint>

#include "lumora/edge_table.h"
#include "lumora/synthesis_file.h"

namespace lumora {

struct RunGrid {
  double wbegin = 0.0;   // nm, the first point
  double resolu = 0.0;
  double ratio = 0.0;    // 1 / resolu + 1
  double ratiolg = 0.0;  // ln ratio
  std::int32_t ixwl = 0; // index of the first point on the whole grid
};

// Fills the frequency-set record (`wbegin`, `deltaw` = resolu, `nulo`,
// `nuhi`, `numnu`) and the range of `trash`; refuses a grid whose index
// does not fit 32 bits and a last point at or above the last edge of
// `edges` (the edge table in force).
RunGrid make_grid(const SynthesisHeader& header, const EdgeTable& edges);

// Wavelength of grid point nu, nm.
double grid_wavelength(const RunGrid& grid, std::int32_t nu);

}  // namespace lumora
