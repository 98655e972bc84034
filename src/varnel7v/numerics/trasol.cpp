#include "varnel7v/numerics/trasol.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "common/units.h"
#include "varnel7v/numerics/deep_layer.h"
#include "varnel7v/numerics/emergent_intensity.h"
#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/fixed_grid_moments.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/matxj.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace varnel7v {
namespace {

using detail::GridFloats;
using GridDoubles = std::array<double, nxtau>;

// Working storage; nothing in it carries meaning from one call to the next.
std::array<double, max_depth> snubar;
GridDoubles xs8, xsbar8, xalpha8, xjs8, xh8;
GridFloats xs, xsbar, xalpha, diag, xjs, xh;

// A surface moment: weights applied to the fixed-grid source function,
// summed in binary32 in increasing m.
double surface_sum(const std::array<float, nxtau>& weight,
                   const GridFloats& s) {
  float sum = 0.0f;
  for (int m = 0; m < nxtau; ++m) sum += weight[m] * s[m];
  return sum;
}

// Source function, scattering fraction, diagonal and thermal term of the
// fixed-grid iteration.  Grid points above the first model depth take the
// values of the first depth.
void set_up_fixed_grid() {
  constexpr double floor = 1e-38;
  for (int l = 0; l < nxtau; ++l) {
    float sbar, alpha;
    if (xtau8[l] < taushj.taunu[0]) {
      sbar = static_cast<float>(std::max(snubar[0], floor));
      alpha = static_cast<float>(std::min(std::max(abtot.alpha[0], 0.0), 1.0));
    } else {
      alpha = static_cast<float>(std::min(std::max(xalpha8[l], 0.0), 1.0));
      sbar = static_cast<float>(std::max(xsbar8[l], floor));
    }
    xalpha[l] = alpha;
    xs[l] = sbar;
    diag[l] = 1.0f - alpha * matxj.coefj[l][l];
    xsbar[l] = (1.0f - alpha) * sbar;
  }
}

void check_model() {
  if (rhox.nrhox < 2 || rhox.nrhox > max_depth) {
    common::error_stop("trasol: the model has " + std::to_string(rhox.nrhox) +
                       " depth points; 2 to " + std::to_string(max_depth) +
                       " are needed");
  }
}

}  // namespace

void trasol(int ifscat, int ifsurf) {
  check_model();
  const int n = rhox.nrhox;
  std::span<double> taunu(taushj.taunu);

  // Opacities and the thermal source function per depth.
  for (int j = 0; j < n; ++j) {
    abtot.abtot[j] = optot.acont[j] + optot.aline[j] + optot.sigmac[j] +
                     optot.sigmal[j];
    abtot.alpha[j] = (optot.sigmac[j] + optot.sigmal[j]) / abtot.abtot[j];
    snubar[j] = (optot.acont[j] * optot.scont[j] +
                 optot.aline[j] * optot.sline[j]) /
                (optot.acont[j] + optot.aline[j]);
  }
  // Optical depth; the first depth lies below a homogeneous layer.
  integ(rhox.rhox, abtot.abtot, taunu, n, abtot.abtot[0] * rhox.rhox[0]);
  int maxj = 0;

  if (ifscat != 1) {
    // Pure absorption: S is known.
    for (int j = 0; j < n; ++j) taushj.snu[j] = snubar[j];
    if (ifsurf == 2) {
      detail::model_grid_intensities();
      return;
    }
    maxj = map1(taunu, taushj.snu, n, xtau8, xs8, nxtau);
    for (int l = 0; l < nxtau; ++l) xs[l] = static_cast<float>(xs8[l]);
    if (ifsurf == 1) {
      taushj.hnu[0] = surface_sum(ch, xs);
      return;
    }
    // The full solution goes the scattering way with alpha = 0, where the
    // iteration converges at once.
    for (int j = 0; j < n; ++j) abtot.alpha[j] = 0.0;
  }

  if (taunu[0] > xtau8[nxtau - 1]) {
    // Already optically thick at the first depth: diffusion throughout.
    maxj = 1;
  } else {
    maxj = map1(taunu, snubar, n, xtau8, xsbar8, nxtau);
    map1(taunu, abtot.alpha, n, xtau8, xalpha8, nxtau);
    set_up_fixed_grid();
    detail::iterate_fixed_grid(xs, xsbar, xalpha, diag);
    if (ifsurf == 1) {
      taushj.hnu[0] = surface_sum(ch, xs);
      return;
    }
    for (int l = 0; l < nxtau; ++l) xs8[l] = xs[l];
    if (ifsurf == 2) {
      detail::fixed_grid_intensities(xs8);
      return;
    }
    map1(xtau8, xs8, nxtau, taunu, taushj.snu, maxj);
  }

  detail::deep_layer_iteration(maxj, snubar);
  if (ifsurf == 2) {
    detail::model_grid_intensities();
    return;
  }
  if (maxj == 1) {
    pzero.knu[0] = taushj.jnu[0] / 3.0;
    return;
  }

  // Moments on the fixed grid, mapped onto the model depths it covers.
  detail::fixed_grid_moments(xs, xjs, xh);
  for (int l = 0; l < nxtau; ++l) {
    xjs8[l] = xjs[l];
    xh8[l] = xh[l];
  }
  map1(xtau8, xjs8, nxtau, taunu, taushj.jmins, maxj);
  map1(xtau8, xh8, nxtau, taunu, taushj.hnu, maxj);
  pzero.knu[0] = surface_sum(ck, xs);
  for (int j = 0; j < maxj; ++j) taushj.jnu[j] = taushj.jmins[j] + taushj.snu[j];
}

}  // namespace varnel7v
