#include "varnel7v/opacity/hminop.h"

#include <cmath>

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

void build_table(HminopCache& c) {
  for (int i = 0; i < hminus_ff_waves; ++i) {
    c.wfflog[i] = std::log(91.134 / wavek[i]);
    for (int t = 0; t < hminus_ff_thetas; ++t)
      c.fflog[t][i] = std::log(hminus_ff[t][i] / thetaff[t] * 5040.0 * 1.380658e-16);
  }
  c.table_built = true;
}

void fill_model(HminopCache& c, int nrhox) {
  for (int j = 0; j < nrhox; ++j) {
    const double t = temp.t[j];
    c.theta[j] = 5040.0 / t;
    c.xhmin[j] = std::exp(0.754209 / temp.tkev[j]) / (4829599993167872.0 * t * std::sqrt(t)) *
                 bhyd.bmin[j] * bhyd.bhyd[0][j] * bhyd.xnfph[0][j] * state.xne[j];
  }
  c.filled = true;
  c.itemp = temp.itemp;
  c.nrhox = nrhox;
}

// linter for one point.
double linter_at(std::span<const double> xold, std::span<const double> yold, int nold,
                 double x) {
  double y;
  linter(xold, yold, nold, std::span<const double>(&x, 1), std::span<double>(&y, 1), 1);
  return y;
}

}  // namespace

void linter(std::span<const double> xold, std::span<const double> yold, int nold,
            std::span<const double> xnew, std::span<double> ynew, int nnew) {
  detail::check_count("linter", "old table length", nold, 2, xold.size());
  detail::check_count("linter", "old table length", nold, 2, yold.size());
  detail::check_count("linter", "new point count", nnew, 0, xnew.size());
  detail::check_count("linter", "new point count", nnew, 0, ynew.size());
  int iold = 1;  // 0-based: the upper point of the bracket
  for (int inew = 0; inew < nnew; ++inew) {
    while (xnew[inew] >= xold[iold] && iold != nold - 1) ++iold;
    ynew[inew] = yold[iold - 1] + (yold[iold] - yold[iold - 1]) /
                                      (xold[iold] - xold[iold - 1]) *
                                      (xnew[inew] - xold[iold - 1]);
  }
}

void hminop() {
  HminopCache& c = hminop_cache;
  const int nrhox = detail::depth_count();
  if (!c.table_built) build_table(c);
  if (!c.filled || c.itemp != temp.itemp || c.nrhox != nrhox) fill_model(c, nrhox);

  const double wave = constants::c_light_nm / freq.freq;
  const double wavelog = std::log(wave);
  double fftt[hminus_ff_thetas];
  for (int t = 0; t < hminus_ff_thetas; ++t)
    fftt[t] = std::exp(linter_at(c.wfflog, c.fflog[t], hminus_ff_waves, wavelog));
  double hminbf = 0.0;
  if (freq.freq > 1.82365e14) {
    map1(hminus_wbf, hminus_bf, hminus_bf_points, std::span<const double>(&wave, 1),
         std::span<double>(&hminbf, 1), 1);
  }
  for (int j = 0; j < nrhox; ++j) {
    const double fftheta = linter_at(thetaff, fftt, hminus_ff_thetas, c.theta[j]);
    const double rho = state.rho[j];
    const double bmin = bhyd.bmin[j], ehvkt = freq.ehvkt[j], bnu = freq.bnu[j];
    const double hminff =
        fftheta * bhyd.xnfph[0][j] * 2.0 * bhyd.bhyd[0][j] * state.xne[j] / rho * 1e-26;
    // Without H- ions no bound-free absorption (the factor 1 - ehvkt/bmin
    // alone is not defined at bmin = 0).
    const double h =
        c.xhmin[j] == 0.0 ? 0.0 : hminbf * 1e-18 * (1.0 - ehvkt / bmin) * c.xhmin[j] / rho;
    const double ahmin = h + hminff;
    bhyd.ahmin[j] = ahmin;
    double emission = hminff * bnu;
    if (h != 0.0) emission = h * bnu * freq.stim[j] / (bmin - ehvkt) + emission;
    bhyd.shmin[j] = ahmin == 0.0 ? bnu : emission / ahmin;
  }
}

void h2plop() {
  const double nu = freq.freq;
  if (nu > constants::hydrogen_edge_hz) return;
  const double lg = freq.freqlg;
  const double fr =
      (((0.39207 - 0.0031672 * lg) * lg - 18.2496) * lg + 377.97) * lg - 3023.3;
  const double freq15 = nu / 1e15;
  const double es =
      ((((0.1224 - 0.01351 * freq15) * freq15 - 0.423) * freq15 + 1.028) * freq15 - 2.409) *
          freq15 -
      0.007342;
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    bhyd.ah2p[j] = 2.0 * std::exp(-es / temp.tkev[j] + fr + std::log(bhyd.xnfph[0][j])) *
                   bhyd.bhyd[0][j] * bhyd.xnfph[1][j] / state.rho[j] * freq.stim[j];
  }
}

}  // namespace varnel7v
