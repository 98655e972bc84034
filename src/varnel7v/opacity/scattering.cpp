/*
 * Computes the continuous scattering coefficients per gram at the current frequency freq.freq and
 * writes each into its own record column at depths 1..nrhox: hydrogen Rayleigh from piecewise
 * tables of the scattering amplitude, helium and H2 Rayleigh from wavelength fits, and electron
 * Thomson scattering. Each cross-section depends only on frequency, so it is formed once per call
 * and then scaled by each depth's population over rho. Only h2raop keeps state: it rebuilds its H2
 * densities when its model key reports them stale.
 */
#include "varnel7v/opacity/scattering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/powers.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/hrayop_table.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

constexpr double thomson = 6.65e-25;  // cm2, the free electron's in these tables

// A table between two Lyman lines: its range of frequencies, and its nodes
// at base + (k - 1) step (formed in binary32); the index and the slope use
// the step as written, in binary64.
struct LineGap {
  double low, high;  // the range, both ends included
  const double* r;
  int count;
  float base, step;
  double step_decimal;
};

// The limits are binary32 values held in binary64.
constexpr double as_float(float v) { return static_cast<double>(v); }
// The ranges ascend and each low lies above the previous high, so the loop can stop at the first
// range whose low exceeds nu.
constexpr LineGap gaps[] = {
    {as_float(2.5317992e15f), as_float(2.909925e15f), rayleigh_r2, rayleigh_n2,
     rayleigh_base2, rayleigh_step2, 1.644026e13},
    {as_float(2.9263652e15f), as_float(3.0776155e15f), rayleigh_r3, rayleigh_n3,
     rayleigh_base3, rayleigh_step3, 6.5761e12},
    {as_float(3.0841919e15f), as_float(3.1532407e15f), rayleigh_r4, rayleigh_n4,
     rayleigh_base4, rayleigh_step4, 3.288051e12}};
constexpr double r1_top = 2.4190611e15;
constexpr double plateau_low = as_float(3.1598168e15f);
constexpr double edge = as_float(rayleigh_edge);
// Pins the binary64 values that the binary32 literals round to, so the range tests compare exactly
// these numbers.
static_assert(gaps[0].low == 2531799200694272.0 && edge == 3288050868158464.0);

double squared(double g) { return common::ipow(g, 2); }

}  // namespace

double hydrogen_rayleigh_cross_section(double nu) {
  // R grows as nu^2 below the first node (R1[0] sits at 3.288051e13), so sigma grows as nu^4; at
  // half that frequency sigma is 1/16 of its value at the node.
  if (nu < 3.288051e13)
    return thomson * squared(rayleigh_r1[0]) * common::ipow(nu / 3.288051e13, 4);
  if (nu <= r1_top) {
    // R1[k] sits at (k+1) steps, and the node of R1[i-2] lies at (i-1) steps. For nu = 2.5 steps,
    // i = 3, so g runs from R1[1] at 2 steps towards R1[2]. The min keeps i at most rayleigh_n1 at
    // the top of the range.
    const std::int32_t i =
        std::min(clamped_trunc(nu / 3.288051e13, 0, rayleigh_n1) + 1, rayleigh_n1);
    const double g = rayleigh_r1[i - 2] + (rayleigh_r1[i - 1] - rayleigh_r1[i - 2]) /
                                              3.288051e13 *
                                              (nu - rayleigh_node(0.0f, rayleigh_step1, i));
    return thomson * squared(g);
  }
  for (const LineGap& gap : gaps) {
    // Having passed the previous range's high, a frequency below this low lies in the gap around a
    // line.
    if (nu < gap.low) return 0.0;  // the gap below the range (around a line)
    if (nu <= gap.high) {
      // Here r[k] sits at base + k step, so i - 2 names the lower node, at rayleigh_node(base,
      // step, i - 1).
      const std::int32_t i = std::min(
          clamped_trunc((nu - as_float(gap.base)) / gap.step_decimal, 0, gap.count) + 2,
          gap.count);
      const double g = gap.r[i - 2] + (gap.r[i - 1] - gap.r[i - 2]) / gap.step_decimal *
                                          (nu - rayleigh_node(gap.base, gap.step, i - 1));
      return thomson * squared(g);
    }
  }
  if (nu < plateau_low) return 0.0;
  // L[0] already holds R^2, so it is not squared here.
  if (nu <= edge) return thomson * rayleigh_l[0];
  if (nu > edge) {
    // x is the frequency in units of 3.288051e15, about 1 at the edge. map1 interpolates R^2
    // directly, so g is not squared.
    const double x = nu / 3.288051e15;
    double g;
    map1(rayleigh_fl, rayleigh_l, rayleigh_nl, std::span<const double>(&x, 1),
         std::span<double>(&g, 1), 1);
    return thomson * g;
  }
  // Every comparison failed: the frequency is not a number.
  return std::numeric_limits<double>::quiet_NaN();
}

void hrayop() {
  const double xsect = hydrogen_rayleigh_cross_section(freq.freq);
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j)
    bhyd.sigh[j] = xsect * bhyd.xnfph[0][j] * 2.0 * bhyd.bhyd[0][j] / state.rho[j];
}

void heraop() {
  // The cap keeps w at 582 Angstrom or above, so w^2 (at least about 3.39e5) stays above the 2.9e5
  // in the fit's denominator.
  const double wave = 2.99792458e18 / std::min(freq.freq, 5.15e15);
  const double ww = common::ipow(wave, 2);
  const double sig =
      5.484e-14 / ww / ww * common::ipow(1.0 + (5.94e10 / (ww - 2.9e5) + 2.44e5) / ww, 2);
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j)
    bhe.sighe[j] = sig * bhe.xnfphe[0][j] / state.rho[j] * bhe.bhe1[0][j];
}

void h2raop() {
  H2raopCache& c = h2raop_cache;
  const int nrhox = detail::depth_count();
  // The densities depend only on the model, not on frequency. fill marks them current only after
  // all nrhox depths are written.
  if (c.model.stale(nrhox)) {
    for (int j = 0; j < nrhox; ++j) {
      const double t = temp.t[j];
      // The quartic in T is evaluated in Horner form.
      c.xnh2[j] = common::ipow(2.0 * bhyd.xnfph[0][j] * bhyd.bhyd[0][j], 2) *
                  std::exp(4.477 / temp.tkev[j] - 46.628 +
                           (((8.1424e-11 - 5.0501e-15 * t) * t - 5.0239e-7) * t + 0.0018031) * t -
                           1.5 * temp.tlog[j]) /
                  state.rho[j];
    }
    c.model.fill(nrhox);
  }
  // The cap holds w at about 1026 Angstrom or above.
  const double wave = 2.99792458e18 / std::min(freq.freq, 2.922e15);
  const double ww = common::ipow(wave, 2);
  const double sig = (1.28e-6 / ww + 8.14e-13 + 1.61 / (ww * ww)) / (ww * ww);
  for (int j = 0; j < nrhox; ++j) bhyd.sigh2[j] = sig * c.xnh2[j];
}

void elecop() {
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) ops.sigel[j] = 6.653e-25 * state.xne[j] / state.rho[j];
}

}  // namespace varnel7v
