#include "quillet/grid.h"

#include "common/powers.h"

namespace quillet {

// The velocity step takes the speed of light as 299792.5 km/s, not
// 299792.458; the listed step depends on that value.
constexpr double light_speed_kms = 299792.5;

Grid make_grid(const SpectrumHeader& header) {
  Grid grid;
  grid.ratio = 1.0 / header.resolu + 1.0;
  grid.wend = grid_wavelength(header, grid, header.nwl);
  grid.vstep = light_speed_kms / header.resolu;
  return grid;
}

double grid_wavelength(const SpectrumHeader& header, const Grid& grid,
                       std::int32_t iwl) {
  return header.wbegin * common::ipow(grid.ratio, std::int64_t{iwl} - 1);
}

}  // namespace quillet
