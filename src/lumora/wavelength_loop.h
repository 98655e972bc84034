// The spectrum at every grid point: the continuum alone, then continuum
// and lines, their ratio, the plot row and the intensity record.
#pragma once

#include <cstdint>

#include "lumora/grid.h"
#include "lumora/plot.h"
#include "lumora/points.h"
#include "lumora/workers.h"

namespace lumora {

// Solves the grid points in blocks of `block` on the workers, reading
// their line opacities from the synthesis file and writing the listing's
// plot rows and the spectrum file's header and intensity records in the
// order of the points.
void run_wavelength_loop(const Spectrum& spectrum, const RunGrid& grid,
                         const PlotScale& plot, std::int32_t linout,
                         Workers& workers, int block);

}  // namespace lumora
