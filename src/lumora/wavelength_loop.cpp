#include "lumora/wavelength_loop.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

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

// The points of one batch: their line opacities as read, then their
// solutions.
struct GridBatch {
  std::vector<LineOpacity> asynth;
  std::vector<PointSolution> solution;
};

}  // namespace

void run_wavelength_loop(const Spectrum& spectrum, const RunGrid& grid,
                         const PlotScale& plot, std::int32_t linout,
                         Workers& workers, int block) {
  using varnel7v::if_;
  using varnel7v::mus;
  const std::int32_t nmu = mus.nmu;
  const std::int64_t plot_rows = linout < 0 ? -std::int64_t{linout} : linout;
  trash.nmu2 = 2 * nmu;
  const varnel7v::SurfaceModel model = varnel7v::make_surface_model(
      if_.ifsurf, varnel7v::rhox.rhox, varnel7v::rhox.nrhox, mus.angle, nmu);

  const std::int32_t nulo = varnel7v::freset.nulo;
  const std::int64_t points = std::int64_t{varnel7v::freset.nuhi} - nulo + 1;
  // Enough blocks per batch to keep every thread busy.
  const std::int64_t batch_points = std::int64_t{block} * 16 * workers.threads();
  const std::int64_t batches = (points + batch_points - 1) / batch_points;
  std::array<GridBatch, 2> buffers;
  auto first_of = [&](std::int64_t b) { return b * batch_points; };
  auto size_of = [&](std::int64_t b) {
    return static_cast<int>(std::min(batch_points, points - first_of(b)));
  };

  auto read = [&](std::int64_t b) {
    GridBatch& batch = buffers[b % 2];
    batch.asynth.resize(size_of(b));
    batch.solution.resize(size_of(b));
    for (LineOpacity& a : batch.asynth) read_line_opacity(a);
  };
  auto tasks = [&](std::int64_t b) { return (size_of(b) + block - 1) / block; };
  auto compute = [&](std::int64_t b, int t) {
    GridBatch& batch = buffers[b % 2];
    const int first = t * block;
    const int count = std::min(block, size_of(b) - first);
    solve_grid_points(spectrum, model, grid,
                      static_cast<std::int32_t>(nulo + first_of(b) + first), count,
                      &batch.asynth[first], &batch.solution[first]);
  };

  std::array<double, 2 * varnel7v::max_mu> q{};
  auto write = [&](std::int64_t b) {
    const GridBatch& batch = buffers[b % 2];
    for (int i = 0; i < size_of(b); ++i) {
      const std::int32_t nu = static_cast<std::int32_t>(nulo + first_of(b) + i);
      const PointSolution& s = batch.solution[i];
      if (nu == 1) print_page_mark();
      for (int mu = 0; mu < nmu; ++mu) {
        const double surf = if_.ifsurf == 1 ? s.continuum[0] : s.continuum[mu];
        double resid = 0.0;
        if (if_.ifsurf == 1) resid = s.lines[0] / surf;
        if (corono.ifcoro == 1) corint();
        if (if_.ifsurf == 2) resid = s.lines[mu] / surf;
        if (nu <= plot_rows && mu == 0)
          print_plot_row(nu, grid_wavelength(grid, nu), resid, plot);
        q[mu] = resid * surf;
        q[nmu + mu] = surf;
      }
      if (nu == 1) write_spectrum_header(spectrum.bounds);
      write_intensity_record(
          std::span<const double>(q.data(), static_cast<std::size_t>(trash.nmu2)));
    }
  };
  run_batches(workers, batches, read, tasks, compute, write);
}

}  // namespace lumora
