/*
 * Builds the run's logarithmic wavelength grid from the synthesis header and fills the shared
 * freset and trash records with its range. It refuses a grid whose start index does not fit, whose
 * end points cannot be solved, or whose last point reaches the last edge. grid_wavelength gives
 * any point from wbegin and ratio, and grid_fault tests only the two ends.
 */
#include "lumora/grid.h"

#include <cmath>
#include <string>

#include "common/powers.h"
#include "common/wavelength_grid.h"
#include "lumora/refusal.h"
#include "lumora/trash.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/records/freset.h"

namespace lumora {

double grid_wavelength(const RunGrid& grid, std::int32_t nu) {
  // Example: wbegin 500 nm and ratio 1.000002 put point 3 at 500 * 1.000002^2, about 500.002 nm.
  return grid.wbegin * common::ipow(grid.ratio, nu - 1);
}

GridFault grid_fault(const RunGrid& grid, std::int32_t length) {
  // Point 1 is tested first, so a fault at both ends reports point 1; a length of 1 tests the same
  // point twice.
  for (const std::int32_t nu : {std::int32_t{1}, length}) {
    const double wave = grid_wavelength(grid, nu);
    const PointFault kind = point_fault(wave);
    if (kind != PointFault::none) return {kind, nu, wave};
  }
  return {};
}

std::optional<RunGrid> grid_from(double wlbeg, double resolu) {
  RunGrid g;
  g.resolu = resolu;
  g.ratio = 1.0 / resolu + 1.0;
  g.ratiolg = std::log(g.ratio);
  const auto first = common::first_grid_point(wlbeg, g.ratiolg);
  if (!first) return std::nullopt;
  g.ixwl = static_cast<std::int32_t>(first->index);
  g.wbegin = first->wavelength;
  return g;
}

RunGrid make_grid(const SynthesisHeader& header, const EdgeTable& edges) {
  using varnel7v::freset;
  const std::optional<RunGrid> grid = grid_from(header.wlbeg, header.resolu);
  if (!grid)
    refuse("the grid index of the start wavelength does not fit 32 bits",
           synthesis_unit);
  const RunGrid& g = *grid;
  freset.wbegin = g.wbegin;
  // deltaw holds the resolving power itself, not a wavelength step.
  freset.deltaw = header.resolu;
  freset.nulo = 1;
  freset.nuhi = header.length;
  freset.numnu = header.length;
  trash.wlbeg = freset.wbegin;
  // wlend is computed as the grid's own last point, not copied from the header.
  trash.wlend = grid_wavelength(g, freset.nuhi);

  const GridFault fault = grid_fault(g, header.length);
  if (fault.kind != PointFault::none)
    refuse("grid point " + std::to_string(fault.nu) + ": " +
               point_fault_text(fault.kind, fault.wave),
           synthesis_unit);

  // The continuum tables end at the last edge; the grid rises, so its last
  // point decides.
  const double last_edge = edges.wledge[edges.nedge - 1];
  // The negated comparison also refuses a NaN wlend.
  if (!(trash.wlend < last_edge))
    refuse("the grid's last point at " + std::to_string(trash.wlend) +
               " nm is not below the last edge at " +
               std::to_string(last_edge) + " nm",
           synthesis_unit);
  return g;
}

}  // namespace lumora
