// The two passes over the spectrum file: the grid points, then the lines.
#pragma once

#include <cstdint>

#include "quillet/grid.h"
#include "quillet/spectrum_file.h"

namespace quillet {

// Reads the `nwl` intensity records; per point a listing row and a row of
// the residual-flux table, both for the first direction.
void export_spectrum(const SpectrumHeader& header, const Grid& grid);

// Reads `nlines` line records; per line a row of the line table with its
// line-centre residual.
void export_lines(std::int32_t nlines);

}  // namespace quillet
