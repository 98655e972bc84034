// The listing on standard output (unit 6).
#pragma once

#include <cstdint>
#include <optional>

#include "quillet/grid.h"
#include "quillet/spectrum_file.h"

namespace quillet {

inline constexpr int listing_unit = 6;

// Temperature, gravity, title, and the direction count with its cosines.
void print_header(const SpectrumHeader& header);
// First and last grid wavelength, resolving power and velocity step.
void print_grid(const SpectrumHeader& header, const Grid& grid);
// One row per grid point: index, wavelength (nm), residual in thousandths,
// and the plot columns, which stay blank.
void print_row(std::int32_t iwl, double wave,
               std::optional<std::int32_t> iresid);

}  // namespace quillet
