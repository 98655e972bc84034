#include "varnel7v/numerics/trasol_block.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/units.h"
#include "varnel7v/numerics/block_kernels.h"
#include "varnel7v/numerics/fixed_grid_operator.h"
#include "varnel7v/numerics/piecewise_fit.h"
#include "varnel7v/numerics/transfer_point.h"

namespace varnel7v {

namespace {

using detail::DepthLanes;
using detail::GridDoubleLanes;
using detail::GridFloatLanes;
using D = detail::DoubleLanes;
constexpr int L = detail::block_points;

// Point p of a block, for the one-point solution.
OptotRecord point_of(const OpacityBlock& block, int p, int n) {
  OptotRecord op;
  for (int j = 0; j < n; ++j) {
    op.acont[j] = block.acont[j][p];
    op.scont[j] = block.scont[j][p];
    op.aline[j] = block.aline[j][p];
    op.sline[j] = block.sline[j][p];
    op.sigmac[j] = block.sigmac[j][p];
    op.sigmal[j] = block.sigmal[j][p];
  }
  return op;
}

// Up to L points: the one-point solution (transfer_point.cpp) step by step
// with a block of points in place of each value.  Two branches of it run
// point by point: the intensities on the model grid (pure absorption),
// whose sums end at a depth of their own in every lane, and the diffusion
// solution of a point whose first depth lies below optical depth 20, which
// spectra hardly ever meet.
void solve_block(int ifscat, const SurfaceModel& model,
                 const OpacityBlock& block, int count,
                 std::span<SurfaceValues> surface) {
  const int n = model.nrhox;
  // The points' values per depth as lanes; lanes beyond the points repeat
  // the first point.
  auto lanes = [&](const OpacityBlock::Columns& columns, int j) {
    D v;
    std::memcpy(&v, columns[j].data(), sizeof v);
    for (int p = count; p < L; ++p) v[p] = v[0];
    return v;
  };

  // Opacities and the thermal source function per depth.
  DepthLanes abtot, alpha, snubar, taunu;
  for (int j = 0; j < n; ++j) {
    const D acont = lanes(block.acont, j), scont = lanes(block.scont, j),
            aline = lanes(block.aline, j), sline = lanes(block.sline, j),
            sigmac = lanes(block.sigmac, j), sigmal = lanes(block.sigmal, j);
    abtot[j] = acont + aline + sigmac + sigmal;
    alpha[j] = (sigmac + sigmal) / abtot[j];
    snubar[j] = (acont * scont + aline * sline) / (acont + aline);
  }
  {
    DepthLanes a, b, c;
    detail::integ_sum(model.rhox.data(), abtot.data(), taunu.data(), n,
                      abtot[0] * model.rhox[0], a.data(), b.data(), c.data());
  }

  if (ifscat != 1) {
    // Pure absorption: S is known.
    if (model.ifsurf == 2) {
      std::array<double, max_depth> tau, snu;
      for (int p = 0; p < count; ++p) {
        for (int j = 0; j < n; ++j) {
          tau[j] = taunu[j][p];
          snu[j] = snubar[j][p];
        }
        detail::model_grid_intensities(tau, snu, n, model.angle, model.nmu,
                                       surface[p]);
      }
      return;
    }
    GridDoubleLanes xs8;
    const DepthLanes* from[] = {&snubar};
    GridDoubleLanes* to[] = {&xs8};
    detail::map_onto_fixed_grid(taunu, n, 1, from, to);
    GridFloatLanes xs;
    for (int l = 0; l < nxtau; ++l) xs[l] = detail::to_float(xs8[l]);
    const D hnu = detail::surface_sum(ch, xs.data());
    for (int p = 0; p < count; ++p) surface[p][0] = hnu[p];
    return;
  }

  // With scattering: the fixed-grid iteration for the points whose first
  // depth lies at optical depth 20 or less.
  detail::FloatMask on_fixed_grid{};
  for (int p = 0; p < count; ++p)
    on_fixed_grid[p] = taunu[0][p] > xtau8[nxtau - 1] ? 0 : -1;
  GridDoubleLanes xsbar8, xalpha8;
  const DepthLanes* from[] = {&snubar, &alpha};
  GridDoubleLanes* to[] = {&xsbar8, &xalpha8};
  detail::map_onto_fixed_grid(taunu, n, 2, from, to);
  GridFloatLanes xs, xsbar, xalpha, diag;
  detail::set_up_fixed_grid(snubar[0], alpha[0], taunu[0], xsbar8.data(),
                            xalpha8.data(), xs.data(), xsbar.data(),
                            xalpha.data(), diag.data());
  detail::iterate_fixed_grid_block(xs, xsbar, xalpha, diag, on_fixed_grid);

  if (model.ifsurf == 1) {
    const D hnu = detail::surface_sum(ch, xs.data());
    for (int p = 0; p < count; ++p) surface[p][0] = hnu[p];
  } else {
    GridDoubleLanes xs8;
    for (int l = 0; l < nxtau; ++l) xs8[l] = detail::to_double(xs[l]);
    std::array<D, max_mu> surfi;
    detail::fixed_grid_intensities(xs8.data(), model.extau, model.angle,
                                   model.nmu, surfi.data());
    for (int p = 0; p < count; ++p)
      for (int mu = 0; mu < model.nmu; ++mu) surface[p][mu] = surfi[mu][p];
  }
  for (int p = 0; p < count; ++p)
    if (on_fixed_grid[p] == 0)
      trasol_surface(ifscat, model, point_of(block, p, n), surface[p]);
}

}  // namespace

SurfaceModel make_surface_model(int ifsurf, std::span<const double> rhox,
                                int nrhox, std::span<const double> angle,
                                int nmu) {
  if (ifsurf != 1 && ifsurf != 2)
    common::error_stop("trasol: surface mode " + std::to_string(ifsurf) +
                       "; a surface solution needs 1 (flux) or 2 (intensities)");
  if (const auto fault = detail::transfer_input_fault(nrhox, ifsurf, angle, nmu))
    common::error_stop(*fault);
  SurfaceModel m;
  m.ifsurf = ifsurf;
  m.nrhox = nrhox;
  std::copy_n(rhox.begin(), nrhox, m.rhox.begin());
  m.nmu = nmu;
  if (ifsurf == 2) {
    std::copy_n(angle.begin(), std::max(nmu, 0), m.angle.begin());
    detail::refresh_extau(m.extau, m.angle, nmu);
  }
  return m;
}

void trasol_surface(int ifscat, const SurfaceModel& model,
                    const OptotRecord& opacity, SurfaceValues& surface) {
  AbtotRecord abtot;
  TaushjRecord taushj;
  double knu1 = 0.0;
  const detail::PointProblem problem{model.nrhox, model.rhox, opacity,
                                     model.angle, model.nmu, model.extau};
  detail::solve_point(ifscat, model.ifsurf, problem, {abtot, taushj, knu1, surface});
  if (model.ifsurf == 1) surface[0] = taushj.hnu[0];
}

void trasol_block(int ifscat, const SurfaceModel& model,
                  const OpacityBlock& block, int points,
                  std::span<SurfaceValues> surface) {
  if (points < 1) return;
  solve_block(ifscat, model, block, std::min(points, L), surface);
}

}  // namespace varnel7v
