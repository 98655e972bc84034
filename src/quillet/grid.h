// The wavelength grid of the spectrum: logarithmic, step ratio 1 + 1/resolu.
#pragma once

#include <cstdint>

#include "quillet/spectrum_file.h"

namespace quillet {

struct Grid {
  double ratio = 0.0;  // step ratio between neighbouring points
  double wend = 0.0;   // last grid wavelength, nm
  double vstep = 0.0;  // velocity step between points, km/s
};

Grid make_grid(const SpectrumHeader& header);

// Wavelength of grid point `iwl` (1-based), nm.
double grid_wavelength(const SpectrumHeader& header, const Grid& grid,
                       std::int32_t iwl);

}  // namespace quillet
