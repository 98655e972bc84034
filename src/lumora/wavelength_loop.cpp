#include "lumora/wavelength_loop.h"

#include <memory>
#include <span>

#include "lumora/corono.h"
#include "lumora/listing.h"
#include "lumora/spectrum_file.h"
#include "lumora/synthesis_file.h"
#include "lumora/trash.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/rhox.h"

namespace lumora {

namespace {

// A point's intensity record from its two solutions: per direction the
// residual (lines over continuum) times the continuum, then the continuum.
// Returns the first direction's residual, which the plot shows.
double intensity_record(const PointSolution& s, int ifsurf, int nmu, double* q) {
  double first = 0.0;
  for (int mu = 0; mu < nmu; ++mu) {
    const double surf = ifsurf == 1 ? s.continuum[0] : s.continuum[mu];
    double resid = 0.0;
    if (ifsurf == 1) resid = s.lines[0] / surf;
    if (corono.ifcoro == 1) corint();
    if (ifsurf == 2) resid = s.lines[mu] / surf;
    if (mu == 0) first = resid;
    q[mu] = resid * surf;
    q[nmu + mu] = surf;
  }
  return first;
}

}  // namespace

void run_wavelength_loop(const Spectrum& spectrum, const RunGrid& grid,
                         const PlotScale& plot, std::int32_t linout,
                         Workers& workers, int block) {
  using varnel7v::mus;
  const int ifsurf = varnel7v::if_.ifsurf;
  const std::int32_t nmu = mus.nmu;
  const std::int64_t plot_rows = linout < 0 ? -std::int64_t{linout} : linout;
  trash.nmu2 = 2 * nmu;
  const varnel7v::SurfaceModel model = varnel7v::make_surface_model(
      ifsurf, varnel7v::rhox.rhox, varnel7v::rhox.nrhox, mus.angle, nmu);

  const std::int32_t nulo = varnel7v::freset.nulo;
  const std::int64_t points = std::int64_t{varnel7v::freset.nuhi} - nulo + 1;
  // The slots of the run, one block each, allocated once and not cleared:
  // every value is written before it is read.  Per point: its line
  // opacities as read; its intensity record, then its first residual.
  const std::size_t slot_points = static_cast<std::size_t>(workers.slots()) * block;
  const std::size_t record = static_cast<std::size_t>(trash.nmu2);
  const std::size_t stride = record + 1;
  const std::unique_ptr<LineOpacity[]> asynth(new LineOpacity[slot_points]);
  const std::unique_ptr<double[]> result(new double[slot_points * stride]);
  auto at = [&](int slot, int i) { return static_cast<std::size_t>(slot) * block + i; };

  auto read = [&](int slot, std::int64_t, int count) {
    for (int i = 0; i < count; ++i) read_line_opacity(asynth[at(slot, i)]);
  };
  auto compute = [&](int slot, std::int64_t first, int count) {
    PointSolution solution[varnel7v::trasol_block_points];
    solve_grid_points(spectrum, model, grid, static_cast<std::int32_t>(nulo + first),
                      count, &asynth[at(slot, 0)], solution);
    for (int i = 0; i < count; ++i) {
      double* r = &result[at(slot, i) * stride];
      r[record] = intensity_record(solution[i], ifsurf, nmu, r);
    }
  };
  auto write = [&](int slot, std::int64_t first, int count) {
    for (int i = 0; i < count; ++i) {
      const auto nu = static_cast<std::int32_t>(nulo + first + i);
      const double* r = &result[at(slot, i) * stride];
      if (nu == 1) print_page_mark();
      if (nu <= plot_rows && nmu > 0)
        print_plot_row(nu, grid_wavelength(grid, nu), r[record], plot);
      if (nu == 1) write_spectrum_header(spectrum.bounds);
      write_intensity_record(std::span<const double>(r, record));
    }
  };
  workers.run(points, block, read, compute, write);
}

}  // namespace lumora
