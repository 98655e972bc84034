#include "lumora/wavelength_loop.h"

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
  std::array<GridBatch, 2> buffers;
  std::int64_t batch_first[2] = {0, 0};  // the index of a batch's first point

  auto read = [&](std::int64_t b, std::int64_t first, int count) {
    GridBatch& batch = buffers[b % 2];
    batch_first[b % 2] = first;
    batch.asynth.resize(count);
    batch.solution.resize(count);
    for (LineOpacity& a : batch.asynth) read_line_opacity(a);
  };
  auto compute = [&](std::int64_t b, std::int64_t offset, int count) {
    GridBatch& batch = buffers[b % 2];
    const auto nu = static_cast<std::int32_t>(nulo + batch_first[b % 2] + offset);
    solve_grid_points(spectrum, model, grid, nu, count, &batch.asynth[offset],
                      &batch.solution[offset]);
  };
  std::array<double, 2 * varnel7v::max_mu> q{};
  auto write = [&](std::int64_t b, std::int64_t first, int count) {
    const GridBatch& batch = buffers[b % 2];
    for (int i = 0; i < count; ++i) {
      const auto nu = static_cast<std::int32_t>(nulo + first + i);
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
  run_batches(workers, points, block, read, compute, write);
}

}  // namespace lumora
