// Model atmospheres for the transfer tests: opacities and source functions
// written into the shared records on a chosen optical-depth scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/trasol_block.h"
#include "varnel7v/records/limits.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"

namespace transfer_model {

// The 72 depths of a typical model atmosphere: log10 tau from -6.875 to 2
// in steps of 0.125.  `shift` multiplies every depth.
inline std::vector<double> standard_depths(double shift = 1.0) {
  std::vector<double> tau(72);
  for (int j = 0; j < 72; ++j) tau[j] = shift * std::pow(10.0, -6.875 + 0.125 * j);
  return tau;
}

// Total opacity 1 cm2/g at every depth, so that the column mass equals the
// optical depth; a fraction `albedo` of it is scattering, split between
// continuum and lines as are the absorption and the thermal source
// function `source` (a function of the optical depth).  Returns the
// optical depths the solver derives from the column mass.
inline std::vector<double> set_model(const std::vector<double>& tau,
                                     const std::function<double(double)>& source,
                                     double albedo = 0.0) {
  using namespace varnel7v;
  const int n = static_cast<int>(tau.size());
  rhox.nrhox = n;
  for (int j = 0; j < n; ++j) {
    rhox.rhox[j] = tau[j];
    optot.acont[j] = 0.75 * (1.0 - albedo);
    optot.aline[j] = 0.25 * (1.0 - albedo);
    optot.sigmac[j] = 0.5 * albedo;
    optot.sigmal[j] = 0.5 * albedo;
  }
  // The solver's optical depths: the running integral of the total opacity.
  std::vector<double> kappa(n), taunu(n);
  for (int j = 0; j < n; ++j) {
    kappa[j] = optot.acont[j] + optot.aline[j] + optot.sigmac[j] + optot.sigmal[j];
  }
  integ(rhox.rhox, kappa, taunu, n, kappa[0] * rhox.rhox[0]);
  for (int j = 0; j < n; ++j) {
    optot.scont[j] = source(taunu[j]);
    optot.sline[j] = source(taunu[j]);
  }
  return taunu;
}

inline void set_directions(const std::vector<double>& angles) {
  varnel7v::mus.nmu = static_cast<int>(angles.size());
  for (std::size_t i = 0; i < angles.size(); ++i) varnel7v::mus.angle[i] = angles[i];
}

// Points solved in blocks, as many to a block as it holds.
inline std::vector<varnel7v::SurfaceValues> in_blocks(
    int ifscat, const varnel7v::SurfaceModel& model,
    const std::vector<varnel7v::OptotRecord>& points) {
  using namespace varnel7v;
  std::vector<SurfaceValues> surface(points.size());
  auto block = std::make_unique<OpacityBlock>();
  for (std::size_t first = 0; first < points.size(); first += trasol_block_points) {
    const int count = static_cast<int>(
        std::min<std::size_t>(trasol_block_points, points.size() - first));
    for (int p = 0; p < count; ++p) {
      const OptotRecord& op = points[first + p];
      for (int j = 0; j < max_depth; ++j) {
        block->acont[j][p] = op.acont[j];
        block->scont[j][p] = op.scont[j];
        block->aline[j][p] = op.aline[j];
        block->sline[j][p] = op.sline[j];
        block->sigmac[j][p] = op.sigmac[j];
        block->sigmal[j][p] = op.sigmal[j];
      }
    }
    trasol_block(ifscat, model, *block, count, std::span(surface).subspan(first, count));
  }
  return surface;
}

}  // namespace transfer_model
