/*
 * Gives the Stark-broadened cross-section of hydrogen line n -> m at one depth. stark_line gathers
 * the line's values at the current frequency, stark_field supplies the normal field F0 per depth,
 * and stark_absorption combines both with that depth's xne and hkt. F0 is cached by temp.itemp, so
 * state.xne must be current before the first call after itemp changes.
 */
#include "varnel7v/opacity/stark.h"

#include <algorithm>
#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

using common::ipow;

constexpr double ryd = 3.28805e15;  // Hz, the hydrogen series limit

// Stark constants K(n, n + d), Angstrom per unit field: [n - 1][d - 1].
constexpr double knmtab[4][5] = {
    {0.000356, 0.000523, 0.00109, 0.00149, 0.00225},
    {0.0125, 0.0177, 0.028, 0.0348, 0.0493},
    {0.124, 0.171, 0.223, 0.261, 0.342},
    {0.683, 0.866, 1.02, 1.19, 1.46}};

// Oscillator strengths of the displaced components of n -> n + d:
// [n - 1][d - 1].
constexpr double fstark[4][10] = {
    {0.1387, 0.0791, 0.02126, 0.01394, 0.006462, 0.004814, 0.002779, 0.002216,
     0.001443, 0.001201},
    {0.3921, 0.1193, 0.03766, 0.02209, 0.01139, 0.008036, 0.005007, 0.00385,
     0.002658, 0.002151},
    {0.6103, 0.1506, 0.04931, 0.02768, 0.01485, 0.01023, 0.006588, 0.004996,
     0.003542, 0.002838},
    {0.8163, 0.1788, 0.05985, 0.03189, 0.01762, 0.01196, 0.007825, 0.005882,
     0.004233, 0.003375}};

// x^2 and x^3 by the integer-power rule (80-bit products, one rounding),
// without its loop.
double square(double x) {
  const long double l = x;
  return static_cast<double>(l * l);
}
double cube(double x) {
  const long double l = x;
  return static_cast<double>(l * (l * l));
}

// The polynomial fit of the first exponential integral, E1(y) for y <= 8.
double e1_fit(double y) {
  // This is only called with y <= 8, because both callers test their argument first.
  return -std::log(y) - 0.57516 +
         (0.97996 -
          (0.21654 - (0.033572 - (0.0029222 - 1.05439e-4 * y) * y) * y) * y) *
             y;
}

}  // namespace

StarkLine stark_line(std::int32_t n, std::int32_t m, double freq) {
  StarkLine line;
  const double xn = n;
  const double xm = m;
  const double x = xn / xm;
  line.xx = ipow(x, 2);
  const double nn = static_cast<double>(n) * n;
  line.mm = static_cast<double>(m) * m;
  const std::int32_t d = m - n;
  // Beyond d = 5 the scaling law applies. For n = 1, m = 7 it gives 5.5e-5 x 49^2 / 48 = 0.00275.
  line.knm = d <= 5 ? knmtab[n - 1][d - 1]
                    : 5.5e-5 * ipow(nn * line.mm, 2) / (line.mm - nn);
  // The scale factor equals exactly 1 at d = 10, since (20n+100)/(n+10)/(n+10)/(1 - n^2/(n+10)^2)
  // reduces to 1. The extrapolation therefore joins the last table entry; for n = 1, m = 12 it
  // gives 0.001201 x 0.767.
  const double fnm =
      d <= 10 ? fstark[n - 1][d - 1]
              : fstark[n - 1][9] *
                    ipow((20.0 * xn + 100.0) / (xn + 10.0) / xm / (1.0 - line.xx),
                         3);
  line.strength = 0.0265384 * fnm;
  const double freqnm = ryd * (1.0 / nn - 1.0 / line.mm);
  line.del = std::abs(freq - freqnm);
  // dlambda/dnu = c / nu^2, with c in Angstrom/s.
  line.dlambda = 2.99792458e18 / ipow(freqnm, 2);
  line.mmdel = line.mm * line.del;
  line.y2num = 6.202597546689503e-9 * ipow(line.del, 2);
  line.wing = 2.0 * line.mm * ryd / line.del;
  line.sqrt_wing = std::sqrt(line.wing);
  return line;
}

double stark_absorption(const StarkLine& line, double f0, double xne,
                        double hkt) {
  // Returning here avoids dividing by f0.
  if (f0 == 0.0) return 0.0;
  // dbeta is dbeta/dnu, which turns the profile per unit beta into one per Hz.
  const double dbeta = line.dlambda / f0 / line.knm;
  const double beta = dbeta * line.del;
  const double y1 = line.mmdel * hkt * 0.5;
  const double y2 = line.y2num / xne;
  const double y1sq = square(y1);
  // qstat runs from 1 (y1 -> 0) through 1.5 (y1^2 = 1.384) towards 2 for large y1.
  const double qstat = 0.5 * (y1sq - 1.384) / (y1sq + 1.384) + 1.5;
  double impact = 0.0;
  // Impact broadening is added only while y1 <= 8 and y1 < y2; otherwise it stays 0.
  if (y1 <= 8.0 && y1 < y2) {
    // E1(y2) is taken as 0 beyond 8, where the fit is not used.
    const double exy2 = y2 <= 8.0 ? e1_fit(y2) : 0.0;
    impact = 1.438 * std::sqrt(y1 * (1.0 - line.xx)) *
             (0.4 * std::exp(-y1) + e1_fit(y1) - 0.5 * exy2);
  }
  double prof;
  double ratio;
  if (beta > 20.0) {
    prof = 1.5 / beta / beta / std::sqrt(beta);
    const double dioi =
        9.294399614435354e-25 * line.wing * xne *
        (line.sqrt_wing * (1.3 * qstat + 0.3 * impact) - 3.9 * ryd * hkt);
    ratio = qstat * std::min(dioi + 1.0, 1.25) + impact;
  } else {
    prof = 8.0 / (80.0 + cube(beta));
    ratio = qstat + impact;
  }
  return line.strength * prof * dbeta * ratio;
}

const depth_array& stark_field() {
  StarkCache& c = stark_cache;
  // F0 depends only on xne. For xne = 1e15 it is 1.25e-9 x 1e10 = 12.5.
  if (!c.filled || c.itemp1 != temp.itemp) {
    for (int k = 0; k < detail::depth_count(); ++k)
      c.f0[k] = 1.25e-9 * std::pow(state.xne[k], 0.6666667);
    c.itemp1 = temp.itemp;
    c.filled = true;
  }
  // The returned reference stays the same, but its values are overwritten at the next
  // recomputation.
  return c.f0;
}

double stark(std::int32_t n, std::int32_t m, std::int32_t j) {
  const depth_array& f0 = stark_field();
  // j is 1-based, so index j - 1. The depth-independent line values are rebuilt on every call.
  return stark_absorption(stark_line(n, m, freq.freq), f0[j - 1],
                          state.xne[j - 1], temp.hkt[j - 1]);
}

}  // namespace varnel7v
