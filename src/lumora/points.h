// The transfer solutions of the grid points and of the line centres, one
// point at a time or in blocks: the work the threads share.
#pragma once

#include <array>
#include <cstdint>

#include "lumora/continuum.h"
#include "lumora/grid.h"
#include "lumora/lindat.h"
#include "lumora/line_source.h"
#include "varnel7v/numerics/trasol_block.h"
#include "varnel7v/records/limits.h"

namespace lumora {

// What every grid point and line centre is computed from.  Fixed before
// the wavelength loop; the threads only read it.
struct Spectrum {
  const ContinuumTables& continuum;
  EdgeTable bounds;  // the edge table in force: the intervals' bounds
  const LineSource& source;
  std::array<double, varnel7v::max_depth> hkt{};  // h/kT per depth
  int ifscat = 0;  // the deck's scattering switch, for the continuum alone
};

// Takes the model's temperatures and scattering switch from the records.
Spectrum make_spectrum(const ContinuumTables& continuum, const EdgeTable& bounds,
                       const LineSource& source);

// A point's two surface values per direction (the flux in element 0 for
// surface flux): the continuum alone, and the continuum with the lines.
struct PointSolution {
  varnel7v::SurfaceValues continuum;
  varnel7v::SurfaceValues lines;
};

using LineOpacity = std::array<float, varnel7v::max_depth>;

// Grid points first_nu .. first_nu + count - 1, with their line opacities
// per gram `asynth`, into `solution` (count of each).  The continuum alone
// with the deck's scattering switch, then with the lines and scattering.
void solve_grid_points(const Spectrum& spectrum,
                       const varnel7v::SurfaceModel& model, const RunGrid& grid,
                       std::int32_t first_nu, int count,
                       const LineOpacity* asynth, PointSolution* solution);

// The centres of `count` lines, both solutions with scattering.
void solve_line_centres(const Spectrum& spectrum,
                        const varnel7v::SurfaceModel& model, int count,
                        const LindatRecord* lines, PointSolution* solution);

}  // namespace lumora
