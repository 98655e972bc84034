/*
 * Computes the H- bound-free and free-free absorption with its source function, the H2+
 * absorption, and a general piecewise-linear interpolator. hminop builds the logarithmic free-free
 * table once, refills the per-depth theta, its bracket in thetaff and the H- density whenever the
 * model key is stale, and then, for each frequency, interpolates ln(ff kT) in ln wavelength at
 * every theta node before going linear in theta at each depth. linter and hminop share the bracket
 * and line helpers, so both use the same search and formula. h2plop caches ln of the neutral
 * hydrogen population for each model.
 */
#include "varnel7v/opacity/hminop.h"

#include <cmath>

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/opacity/depth_lanes.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

// The bracket of linter for one point x: the 0-based upper point i
// (1..nold-1) of the interval that interpolates at x.
int linter_bracket(std::span<const double> xold, int nold, double x, int i = 1) {
  while (x >= xold[i] && i != nold - 1) ++i;
  // The search stops at nold-1, so an x at or beyond the last node uses the last interval, and an
  // x below xold[1] keeps i = 1 and uses the first. For example, with xold = {0.5, 0.6, 0.8} and x
  // = 0.7, i steps from 1 to 2 and the result is the interval [0.6, 0.8].
  return i;
}

// linter's line through the points i-1 and i, at x.
double linter_line(std::span<const double> xold, std::span<const double> yold, int i,
                   double x) {
  return yold[i - 1] + (yold[i] - yold[i - 1]) / (xold[i] - xold[i - 1]) * (x - xold[i - 1]);
}

// linter for one point.
double linter_at(std::span<const double> xold, std::span<const double> yold, int nold,
                 double x) {
  return linter_line(xold, yold, linter_bracket(xold, nold, x), x);
}


void build_table(HminopCache& c) {
  for (int i = 0; i < hminus_ff_waves; ++i) {
    // Converts each wavek node to a wavelength in nm and takes its log, so the interpolation is
    // linear in ln lambda.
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
    // Every depth searches from i = 1, so the depths need not be ordered in theta; the frequency
    // loop then only evaluates the line.
    c.theta_bracket[j] = linter_bracket(thetaff, hminus_ff_thetas, c.theta[j]);
    c.xhmin[j] = std::exp(0.754209 / temp.tkev[j]) / (4829599993167872.0 * t * std::sqrt(t)) *
                 bhyd.bmin[j] * bhyd.bhyd[0][j] * bhyd.xnfph[0][j] * state.xne[j];
  }
  c.model.fill(nrhox);
}

}  // namespace

void linter(std::span<const double> xold, std::span<const double> yold, int nold,
            std::span<const double> xnew, std::span<double> ynew, int nnew) {
  detail::check_count("linter", "old table length", nold, 2, xold.size());
  detail::check_count("linter", "old table length", nold, 2, yold.size());
  detail::check_count("linter", "new point count", nnew, 0, xnew.size());
  detail::check_count("linter", "new point count", nnew, 0, ynew.size());
  // The bracket carries over from point to point and never moves back, which is why xnew must
  // ascend.
  int iold = 1;  // 0-based: the upper point of the bracket, never moving back
  for (int inew = 0; inew < nnew; ++inew) {
    iold = linter_bracket(xold, nold, xnew[inew], iold);
    ynew[inew] = linter_line(xold, yold, iold, xnew[inew]);
  }
}

void hminop() {
  HminopCache& c = hminop_cache;
  const int nrhox = detail::depth_count();
  if (!c.table_built) build_table(c);
  if (c.model.stale(nrhox)) fill_model(c, nrhox);

  const double wave = constants::c_light_nm / freq.freq;
  const double wavelog = std::log(wave);
  double fftt[hminus_ff_thetas];
  for (int t = 0; t < hminus_ff_thetas; ++t)
    fftt[t] = std::exp(linter_at(c.wfflog, c.fflog[t], hminus_ff_waves, wavelog));
  double hminbf = 0.0;
  // Below the threshold frequency map1 is not called and the bound-free cross-section stays 0.
  if (freq.freq > 1.82365e14) {
    map1(hminus_wbf, hminus_bf, hminus_bf_points, std::span<const double>(&wave, 1),
         std::span<double>(&hminbf, 1), 1);
  }
  double fftheta[max_depth];
  for (int j = 0; j < nrhox; ++j)
    fftheta[j] = linter_line(thetaff, fftt, c.theta_bracket[j], c.theta[j]);
  detail::for_depths(nrhox, [&]<class G>(int j) {
    using T = typename G::T;
    const T rho = G::at(state.rho.data() + j), bmin = G::at(bhyd.bmin.data() + j);
    const T ehvkt = G::at(freq.ehvkt.data() + j), bnu = G::at(freq.bnu.data() + j);
    const T xhmin = G::at(c.xhmin.data() + j);
    const T hminff = G::at(fftheta + j) * G::at(bhyd.xnfph[0].data() + j) * 2.0 *
                     G::at(bhyd.bhyd[0].data() + j) * G::at(state.xne.data() + j) / rho * 1e-26;
    // Without H- ions no bound-free absorption (the factor 1 - ehvkt/bmin
    // alone is not defined at bmin = 0).
    const T h = G::where_nonzero(
        xhmin, G::all(hminbf) * 1e-18 * (1.0 - ehvkt / bmin) * xhmin / rho);
    const T ahmin = h + hminff;
    G::put(bhyd.ahmin.data() + j, ahmin);
    // A bound-free part of 0 adds no emission; no absorption at all leaves
    // the Planck function.
    const T emission =
        G::where_nonzero(h, h * bnu * G::at(freq.stim.data() + j) / (bmin - ehvkt)) +
        hminff * bnu;
    G::put(bhyd.shmin.data() + j, G::where_zero(ahmin, bnu, emission / ahmin));
  });
}

void h2plop() {
  const double nu = freq.freq;
  // Above the edge the routine returns before it writes bhyd.ah2p.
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
  H2plopCache& c = h2plop_cache;
  if (c.model.stale(nrhox)) {
    // A neutral population of 0 gives a log of -inf, so the exponential below gives 0 absorption
    // at that depth.
    for (int j = 0; j < nrhox; ++j) c.log_neutral[j] = std::log(bhyd.xnfph[0][j]);
    c.model.fill(nrhox);
  }
  for (int j = 0; j < nrhox; ++j) {
    bhyd.ah2p[j] = 2.0 * std::exp(-es / temp.tkev[j] + fr + c.log_neutral[j]) *
                   bhyd.bhyd[0][j] * bhyd.xnfph[1][j] / state.rho[j] * freq.stim[j];
  }
}

}  // namespace varnel7v
