// The printer plot of the residuals on the listing: 101 columns, a residual
// of r1 in column 1 and one of r101 in column 101.
#pragma once

#include <cstdint>

#include "lumora/control_card.h"

namespace lumora {

struct PlotScale {
  double slope = 0.0;   // columns per unit residual
  double origin = 0.0;  // column = residual x slope + origin
};

PlotScale make_plot_scale(const ControlCard& card);

// The plot column of a residual, truncated toward zero and held to 1..101;
// 0 when there is none (a NaN residual or scale).
std::int32_t plot_column(double resid, const PlotScale& scale);

// The residual in thousandths, rounded half up by truncation; a value that
// no 32-bit integer holds (NaN, infinite or huge) gives the largest one,
// which no field of the listing can show, so it prints as asterisks.
std::int32_t residual_permille(double resid);

// One plot row: " ", I5, F11.4, I7, 101A1 with the grid point, its
// wavelength, the residual in thousandths and the plot columns.
void print_plot_row(std::int32_t nu, double wave, double resid,
                    const PlotScale& scale);

}  // namespace lumora
