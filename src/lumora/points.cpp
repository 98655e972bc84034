#include "lumora/points.h"

#include <array>
#include <memory>

#include "lumora/frequency.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/temp.h"

namespace lumora {

namespace {

using varnel7v::OpacityBlock;
using varnel7v::OptotRecord;
using varnel7v::SurfaceModel;
using varnel7v::SurfaceValues;
constexpr int block_points = varnel7v::trasol_block_points;

struct BlockWork {
  OpacityBlock opacity;
  std::array<Thermal, block_points> thermal;
};

// Working storage of this thread's blocks, kept from block to block.  The
// thread allocates it on its first block and does not clear it (the lanes
// of a block beyond its points are not read).  Held as thread-local data
// it would be cleared for every helper by the thread that starts them.
BlockWork& thread_work() {
  thread_local std::unique_ptr<BlockWork> work;
  if (!work) work.reset(new BlockWork);
  return *work;
}

// The two solutions of `count` points: `wave(p)` gives point p's
// wavelength and `add_lines(p, thermal, columns)` its line opacities.  A
// point's continuum interval is searched from the one of the point before
// it when its wavelength is not below that point's, else from the first
// interval: the interval a search from the first interval finds, whichever
// points share a block.  One point goes through the one-point solution,
// more through the block solution, with the same bits.
template <class Wave, class AddLines>
void solve_points(const Spectrum& s, const SurfaceModel& model, int count,
                  int continuum_ifscat, Wave wave, AddLines add_lines,
                  PointSolution* solution) {
  const int n = s.continuum.nrhox;
  if (count == 1) {
    OptotRecord op;
    Thermal thermal;
    const PointColumns columns = PointColumns::of(op);
    const double w = wave(0);
    set_continuum(s.continuum, s.bounds, edge_interval(s.bounds, w, 0), w, columns);
    set_frequency(w, s.hkt, n, thermal, columns);
    varnel7v::trasol_surface(continuum_ifscat, model, op, solution[0].continuum);
    add_lines(0, thermal, columns);
    varnel7v::trasol_surface(1, model, op, solution[0].lines);
    return;
  }

  BlockWork& work = thread_work();
  OpacityBlock& block = work.opacity;
  std::array<Thermal, block_points>& thermal = work.thermal;
  std::array<SurfaceValues, block_points> continuum, lines;
  int interval = 0;
  double previous = 0.0;
  for (int p = 0; p < count; ++p) {
    const double w = wave(p);
    interval = edge_interval(s.bounds, w, p > 0 && w >= previous ? interval : 0);
    previous = w;
    const PointColumns columns = PointColumns::of(block, p);
    set_continuum(s.continuum, s.bounds, interval, w, columns);
    set_frequency(w, s.hkt, n, thermal[p], columns);
  }
  varnel7v::trasol_block(continuum_ifscat, model, block, count, continuum);
  for (int p = 0; p < count; ++p) add_lines(p, thermal[p], PointColumns::of(block, p));
  varnel7v::trasol_block(1, model, block, count, lines);
  for (int p = 0; p < count; ++p) solution[p] = {continuum[p], lines[p]};
}

}  // namespace

Spectrum make_spectrum(const ContinuumTables& continuum, const EdgeTable& bounds,
                       const LineSource& source) {
  Spectrum s{continuum, bounds, source};
  s.hkt = varnel7v::temp.hkt;
  s.ifscat = varnel7v::if_.ifscat;
  return s;
}

void solve_grid_points(const Spectrum& spectrum, const SurfaceModel& model,
                       const RunGrid& grid, std::int32_t first_nu, int count,
                       const LineOpacity* asynth, PointSolution* solution) {
  solve_points(
      spectrum, model, count, spectrum.ifscat,
      [&](int p) { return grid_wavelength(grid, first_nu + p); },
      [&](int p, const Thermal& thermal, const PointColumns& columns) {
        set_line_opacity(asynth[p], spectrum.source, thermal, columns);
      },
      solution);
}

void solve_line_centres(const Spectrum& spectrum, const SurfaceModel& model,
                        int count, const LindatRecord* lines,
                        PointSolution* solution) {
  solve_points(
      spectrum, model, count, 1, [&](int p) { return lines[p].line.wlvac; },
      [&](int p, const Thermal& thermal, const PointColumns& columns) {
        set_line_centre_opacity(lines[p].alinec, spectrum.source, thermal, columns);
      },
      solution);
}

}  // namespace lumora
