// The spectrum at every grid point: the continuum alone, then continuum
// and lines, their ratio, the plot row and the intensity record.
#pragma once

#include <cstdint>

#include "lumora/grid.h"
#include "lumora/plot.h"

namespace lumora {

void run_wavelength_loop(const RunGrid& grid, const PlotScale& plot,
                         std::int32_t linout);

}  // namespace lumora
