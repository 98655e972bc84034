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
  return grid.wbegin * common::ipow(grid.ratio, nu - 1);
}

RunGrid make_grid(const SynthesisHeader& header, const EdgeTable& edges) {
  using varnel7v::freset;
  RunGrid g;
  g.resolu = header.resolu;
  g.ratio = 1.0 / header.resolu + 1.0;
  g.ratiolg = std::log(g.ratio);
  const auto first = common::first_grid_point(header.wlbeg, g.ratiolg);
  if (!first)
    refuse("the grid index of the start wavelength does not fit 32 bits",
           synthesis_unit);
  g.ixwl = static_cast<std::int32_t>(first->index);

  g.wbegin = first->wavelength;
  freset.wbegin = g.wbegin;
  freset.deltaw = header.resolu;
  freset.nulo = 1;
  freset.nuhi = header.length;
  freset.numnu = header.length;
  trash.wlbeg = freset.wbegin;
  trash.wlend = grid_wavelength(g, freset.nuhi);

  // The continuum tables end at the last edge; the grid rises, so its last
  // point decides.
  const double last_edge = edges.wledge[edges.nedge - 1];
  if (!(trash.wlend < last_edge))
    refuse("the grid's last point at " + std::to_string(trash.wlend) +
               " nm is not below the last edge at " +
               std::to_string(last_edge) + " nm",
           synthesis_unit);
  return g;
}

}  // namespace lumora
