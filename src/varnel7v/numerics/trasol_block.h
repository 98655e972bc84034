// Surface solutions of the transfer equation for many frequency points at
// once, beside the one-point trasol.
//
// A spectrum needs the emergent flux or intensities at a great many
// frequencies of one model.  The points are independent of each other:
// trasol_block solves them in blocks of trasol_block_points, one point per
// vector lane, every lane with exactly trasol's operations in trasol's
// order, so that each point's result is trasol's bit for bit (also its
// number of fixed-grid sweeps: a point that has converged stops changing
// while the others of its block go on).  Nothing here writes a shared
// record or keeps anything between calls; the only record read is the
// constant operator matxj: any number of threads may solve points of the
// same model at the same time, each with its own opacities and results.
#pragma once

#include <array>
#include <span>

#include "varnel7v/numerics/emergent_intensity.h"
#include "varnel7v/numerics/lanes.h"
#include "varnel7v/records/limits.h"
#include "varnel7v/records/optot.h"

namespace varnel7v {

inline constexpr int trasol_block_points = detail::block_points;

// What the surface solutions of a model share: the surface mode (1 the
// flux, 2 the intensities), the depth grid (column masses, g/cm2) and the
// directions, with the fixed-grid factors exp(-tau/mu) of those
// directions.
struct SurfaceModel {
  int ifsurf = 1;
  int nrhox = 0;
  std::array<double, max_depth> rhox{};
  int nmu = 0;
  std::array<double, max_mu> angle{};
  ExtauCache extau;
};

// Takes the model: ifsurf 1 or 2, nrhox 2..99 depths with rhox rising and,
// for ifsurf = 2, up to 20 directions 0 < mu <= 1.  A model trasol would
// refuse stops the run with trasol's message.
SurfaceModel make_surface_model(int ifsurf, std::span<const double> rhox,
                                int nrhox, std::span<const double> angle,
                                int nmu);

// The surface result of one point: the flux hnu(1) in element 0 (ifsurf =
// 1) or the intensities surfi(1..nmu) (ifsurf = 2).
using SurfaceValues = std::array<double, max_mu>;

// trasol(ifscat, model.ifsurf)'s surface result for the point whose
// opacities and source functions (cm2/g, per depth) are `opacity`.
void trasol_surface(int ifscat, const SurfaceModel& model,
                    const OptotRecord& opacity, SurfaceValues& surface);

// The opacities and source functions of up to trasol_block_points points
// side by side: element [j][p] is depth j + 1 of point p.
struct OpacityBlock {
  using Columns = std::array<std::array<double, trasol_block_points>, max_depth>;
  alignas(64) Columns acont;
  alignas(64) Columns scont;
  alignas(64) Columns aline;
  alignas(64) Columns sline;
  alignas(64) Columns sigmac;
  alignas(64) Columns sigmal;
};

// The same for the first `points` points of `block` (at most
// trasol_block_points) into surface[0 .. points-1]; the values of the
// other points of the block are not read.
void trasol_block(int ifscat, const SurfaceModel& model,
                  const OpacityBlock& block, int points,
                  std::span<SurfaceValues> surface);

}  // namespace varnel7v
