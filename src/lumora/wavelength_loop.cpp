#include "lumora/wavelength_loop.h"

#include <array>
#include <span>

#include "lumora/continuum.h"
#include "lumora/corono.h"
#include "lumora/frequency.h"
#include "lumora/line_source.h"
#include "lumora/listing.h"
#include "lumora/spectrum_file.h"
#include "lumora/synthesis_file.h"
#include "lumora/trash.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace lumora {

namespace {

// Splits the grid point's line opacity into absorption and scattering and
// sets the line source function: the Planck function with the
// departure-coefficient factor bfudge, the ratio of the lower to the upper
// level's coefficient.
void set_line_opacity(const std::array<float, varnel7v::max_depth>& asynth) {
  using varnel7v::freq;
  using varnel7v::optot;
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    const double a = asynth[j];
    optot.aline[j] = a * (1.0 - line_source.fscat[j]);
    optot.sline[j] =
        freq.bnu[j] * freq.stim[j] / (line_source.bfudge[j] - freq.ehvkt[j]);
    optot.sigmal[j] = a * line_source.fscat[j];
  }
}

}  // namespace

void run_wavelength_loop(const RunGrid& grid, const PlotScale& plot,
                         std::int32_t linout) {
  using varnel7v::if_;
  using varnel7v::mus;
  using varnel7v::taushj;
  const std::int32_t nmu = mus.nmu;
  const std::int64_t plot_rows = linout < 0 ? -std::int64_t{linout} : linout;
  trash.nmu2 = 2 * nmu;

  std::array<float, varnel7v::max_depth> asynth{};
  std::array<double, varnel7v::max_mu> surf{};
  std::array<double, 2 * varnel7v::max_mu> q{};

  continuum.iedge = 0;
  for (std::int32_t nu = varnel7v::freset.nulo; nu <= varnel7v::freset.nuhi; ++nu) {
    const double wave = grid_wavelength(grid, nu);
    continuum_at(wave);
    set_frequency(wave);
    varnel7v::trasol(if_.ifscat, if_.ifsurf);
    for (int mu = 0; mu < nmu; ++mu)
      surf[mu] = if_.ifsurf == 1 ? taushj.hnu[0] : mus.surfi[mu];
    if (nu == 1) print_page_mark();

    read_line_opacity(asynth);
    set_line_opacity(asynth);
    varnel7v::trasol(1, if_.ifsurf);

    for (int mu = 0; mu < nmu; ++mu) {
      double resid = 0.0;
      if (if_.ifsurf == 1) resid = taushj.hnu[0] / surf[mu];
      if (corono.ifcoro == 1) corint();
      if (if_.ifsurf == 2) resid = mus.surfi[mu] / surf[mu];
      if (nu <= plot_rows && mu == 0) print_plot_row(nu, wave, resid, plot);
      q[mu] = resid * surf[mu];
      q[nmu + mu] = surf[mu];
    }
    if (nu == 1) write_spectrum_header();
    write_intensity_record(std::span<const double>(q.data(), static_cast<std::size_t>(trash.nmu2)));
  }
}

}  // namespace lumora
