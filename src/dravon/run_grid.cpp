/*
 * Derives the run's stretch of the logarithmic wavelength grid from the control line's resolving
 * power and wavelength bounds, and prints its summary to unit 6. Any grid that cannot be formed
 * stops the run before a field is used. print_grid_summary only formats what make_run_grid filled.
 */
#include "dravon/run_grid.h"

#include <cmath>
#include <limits>
#include <string>

#include "common/text_io.h"
#include "common/units.h"
#include "common/wavelength_grid.h"

namespace dravon {

RunGrid make_run_grid(const ControlLine& control) {
  RunGrid g;
  // Example: RESOLU = 500000 gives ratio 1.000002, so each point lies two parts per million beyond
  // the one before.
  g.ratio = 1.0 / control.resolu + 1.0;
  g.ratiolg = std::log(g.ratio);
  const std::string where =
      " (control line, unit 5, file " + common::bound_file_name(5) + ")";
  // A resolving power so small that 1/RESOLU overflows gives no grid.
  if (!std::isfinite(g.ratio) || !std::isfinite(g.ratiolg))
    common::error_stop("RESOLU must be a positive number whose step ratio "
                       "1 + 1/RESOLU is finite" + where);
  const auto first = common::first_grid_point(control.wlbeg, g.ratiolg);
  const auto last = common::last_grid_point(control.wlend, g.ratiolg);
  // The point count is tested in 64 bits before it is narrowed to the record's 32-bit length. An
  // empty result for either end also stops the run here.
  if (!first || !last || last->index - first->index + 1 >
                               std::numeric_limits<std::int32_t>::max())
    common::error_stop("the wavelength grid's indices do not fit in 32 bits" +
                       where);
  g.ixwlbeg = first->index;
  g.ixwlend = last->index;
  g.wbegin = first->wavelength;
  g.wllast = last->wavelength;
  g.length = static_cast<std::int32_t>(g.ixwlend - g.ixwlbeg + 1);
  if (g.length < 1)
    common::error_stop("no grid point lies between WLBEG and WLEND" + where);
  // The first step looks forward from wbegin and the last looks back from wllast, so both are
  // steps inside the range. Example: wbegin 500 nm with ratio 1.000002 gives dwlbeg 0.001 nm.
  g.dwlbeg = static_cast<float>(g.wbegin * g.ratio - g.wbegin);
  g.dwllast = static_cast<float>(g.wllast - g.wllast / g.ratio);
  return g;
}

void print_grid_summary(const RunGrid& g) {
  static const common::Layout layout{
      R"("0LENGTH=",I6,"   RATIO=",F12.10,"  WBEGIN,",F10.4,"   DWLBEG=",F7.5,)"
      R"("   WLLAST=",F10.4,"   DWLLAST=",F7.5)"};
  common::write_text(6, layout, g.length, g.ratio, g.wbegin, g.dwlbeg,
                     g.wllast, g.dwllast);
}

}  // namespace dravon
