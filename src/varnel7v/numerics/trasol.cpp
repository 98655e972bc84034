/*
 * Solves monochromatic transfer at one frequency. transfer_input_fault screens the depth count and
 * the directions. solve_point builds the opacities, the thermal source function and the optical
 * depth, then takes the pure-absorption, fixed-grid or diffusion path chosen by ifscat, ifsurf and
 * the first optical depth. All of its inputs and outputs pass through PointProblem and
 * PointSolution, so trasol and trasol_surface can both use it. trasol binds the shared records and
 * refreshes the direction factors before solving.
 */
#include "varnel7v/numerics/trasol.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "common/units.h"
#include "varnel7v/numerics/deep_layer.h"
#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/fixed_grid_moments.h"
#include "varnel7v/numerics/fixed_grid_operator.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/numerics/transfer_point.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/matxj.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace varnel7v {
namespace detail {
namespace {

using GridDoubles = std::array<double, nxtau>;

}  // namespace

std::optional<std::string> transfer_input_fault(int n, int ifsurf,
                                                 std::span<const double> angle,
                                                 int nmu) {
  // n bounds the per-depth arrays of max_depth elements, and fewer than 2 points leave no interval
  // to integrate.
  if (n < 2 || n > max_depth)
    return "trasol: the model has " + std::to_string(n) + " depth points; 2 to " +
           std::to_string(max_depth) + " are needed";
  if (ifsurf != 2) return std::nullopt;
  // The intensities need directions that fit the record and point outward.
  if (nmu > max_mu)
    return "trasol: " + std::to_string(nmu) + " directions exceed the limit of " +
           std::to_string(max_mu);
  for (int mu = 0; mu < nmu; ++mu) {
    // The negated test refuses a NaN cosine as well as zero or negative ones.
    if (!(angle[mu] > 0.0))
      return "trasol: direction cosine " + std::to_string(angle[mu]) +
             " of direction " + std::to_string(mu + 1) + " is not positive";
  }
  return std::nullopt;
}

void solve_point(int ifscat, int ifsurf, const PointProblem& problem,
                 const PointSolution& solution) {
  const int n = problem.n;
  const OptotRecord& op = problem.opacity;
  AbtotRecord& abtot = solution.abtot;
  TaushjRecord& taushj = solution.taushj;
  std::span<double> taunu(taushj.taunu);

  // Opacities and the thermal source function per depth.
  std::array<double, max_depth> snubar;
  for (int j = 0; j < n; ++j) {
    abtot.abtot[j] = op.acont[j] + op.aline[j] + op.sigmac[j] + op.sigmal[j];
    // Both divisions rely on acont + aline > 0 at every depth, which also keeps abtot positive.
    abtot.alpha[j] = (op.sigmac[j] + op.sigmal[j]) / abtot.abtot[j];
    snubar[j] = (op.acont[j] * op.scont[j] + op.aline[j] * op.sline[j]) /
                (op.acont[j] + op.aline[j]);
  }
  // Optical depth; the first depth lies below a homogeneous layer.
  integ(problem.rhox, abtot.abtot, taunu, n, abtot.abtot[0] * problem.rhox[0]);
  int maxj = 0;

  GridDoubles xs8;
  GridFloats xs;
  if (ifscat != 1) {
    // Pure absorption: S is known.
    for (int j = 0; j < n; ++j) taushj.snu[j] = snubar[j];
    if (ifsurf == 2) {
      model_grid_intensities(taunu, taushj.snu, n, problem.angle, problem.nmu,
                             solution.surfi);
      return;
    }
    maxj = map1(taunu, taushj.snu, n, xtau8, xs8, nxtau);
    // The surface sum and the fixed-grid iteration work in binary32, so the mapped source function
    // is rounded to float here.
    for (int l = 0; l < nxtau; ++l) xs[l] = static_cast<float>(xs8[l]);
    if (ifsurf == 1) {
      taushj.hnu[0] = surface_sum(ch, xs.data());
      return;
    }
    // The full solution goes the scattering way with alpha = 0, where the
    // iteration converges at once.
    for (int j = 0; j < n; ++j) abtot.alpha[j] = 0.0;
  }

  // The full pure-absorption solution also reaches this point, with alpha zeroed.
  if (taunu[0] > xtau8[nxtau - 1]) {
    // Already optically thick at the first depth: diffusion throughout.
    maxj = 1;
  } else {
    GridDoubles xsbar8, xalpha8;
    maxj = map1_pair(taunu, snubar, abtot.alpha, n, xtau8, xsbar8, xalpha8,
                     nxtau);
    GridFloats xsbar, xalpha, diag;
    set_up_fixed_grid(snubar[0], abtot.alpha[0], taunu[0], xsbar8.data(),
                      xalpha8.data(), xs.data(), xsbar.data(), xalpha.data(),
                      diag.data());
    iterate_fixed_grid(xs, xsbar, xalpha, diag);
    if (ifsurf == 1) {
      taushj.hnu[0] = surface_sum(ch, xs.data());
      return;
    }
    // Widened back to double for the intensity sums and for the mapping onto the model depths.
    for (int l = 0; l < nxtau; ++l) xs8[l] = xs[l];
    if (ifsurf == 2) {
      fixed_grid_intensities(xs8.data(), problem.extau, problem.angle,
                             problem.nmu, solution.surfi.data());
      return;
    }
    // Only the first maxj model depths take S from the fixed grid; the deep-layer iteration
    // receives maxj for the rest.
    map1(xtau8, xs8, nxtau, taunu, taushj.snu, maxj);
  }

  deep_layer_iteration(maxj, n, abtot.alpha, snubar, taushj);
  if (ifsurf == 2) {
    model_grid_intensities(taunu, taushj.snu, n, problem.angle, problem.nmu,
                           solution.surfi);
    return;
  }
  // Without a fixed-grid part, the surface K follows the Eddington relation K = J/3.
  if (maxj == 1) {
    solution.knu1 = taushj.jnu[0] / 3.0;
    return;
  }

  // Moments on the fixed grid, mapped onto the model depths it covers.
  GridFloats xjs, xh;
  fixed_grid_moments(xs, xjs, xh);
  GridDoubles xjs8, xh8;
  for (int l = 0; l < nxtau; ++l) {
    xjs8[l] = xjs[l];
    xh8[l] = xh[l];
  }
  // jmins receives the fixed-grid xjs, and jnu is rebuilt below as jmins plus S, so jmins holds J
  // minus S.
  map1_pair(xtau8, xjs8, xh8, nxtau, taunu, taushj.jmins, taushj.hnu, maxj);
  solution.knu1 = surface_sum(ck, xs.data());
  for (int j = 0; j < maxj; ++j) taushj.jnu[j] = taushj.jmins[j] + taushj.snu[j];
}

}  // namespace detail

void trasol(int ifscat, int ifsurf) {
  const int n = rhox.nrhox;
  // The check runs before any record is written, so a refused model leaves every record unchanged.
  if (const auto fault = detail::transfer_input_fault(n, ifsurf, mus.angle, mus.nmu))
    common::error_stop(*fault);
  // Only intensities need the exp(-tau/mu) factors, so they are recomputed from the current
  // directions only in that mode.
  if (ifsurf == 2) detail::refresh_extau(extau_cache, mus.angle, mus.nmu);
  const detail::PointProblem problem{n, rhox.rhox, optot, mus.angle, mus.nmu,
                                     extau_cache};
  // knu1 binds to pzero.knu[0], and surfi binds to the mus record.
  detail::solve_point(ifscat, ifsurf, problem,
                      {abtot, taushj, pzero.knu[0], mus.surfi});
}

}  // namespace varnel7v
