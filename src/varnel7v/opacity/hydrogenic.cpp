/*
 * Computes hydrogenic cross-sections and free-free Gaunt factors. xkarsas interpolates log
 * cross-sections against log frequency in the xkarsas tables and maps any ion onto hydrogen
 * through zeff2. coulff evaluates the Gaunt factor at one depth. free_free_gaunts keeps a
 * two-level cache: rows per depth, rebuilt when the temperature model goes stale, and Gaunt values
 * per charge (1 or 2), rebuilt when the frequency point changes. coulx is Kramers' law with a
 * fitted Gaunt factor for levels up to 6.
 */
#include "varnel7v/opacity/hydrogenic.h"

#include <climits>
#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/free_free_gaunt.h"
#include "varnel7v/opacity/index_checks.h"
#include "varnel7v/opacity/xkarsas_table.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/limits.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

double xkarsas(double freq, double zeff2, std::int32_t n, std::int32_t l) {
  detail::check_index("xkarsas", "level", n, 1, INT_MAX);
  detail::check_index("xkarsas", "angular momentum", l, 0, INT_MAX);
  // The hydrogen frequency of the ion's point, in binary32. For example, zeff2 = 4 and freq =
  // 1.3e16 Hz give log10 3.25e15.
  const float freqlg = std::log10(static_cast<float>(freq / zeff2));
  const float* f;
  const float* y;
  float column[karsas_points];
  // The whole-level row is used when l names no sublevel or when the level has no sublevel rows.
  if (l >= n || n > karsas_sublevel_levels) {
    if (n <= karsas_levels) {
      f = freqn[n - 1];
    } else {
      // The level's own frequencies at the photoelectron energies of the
      // table; the cross-sections of level 15 there.
      const float nn = static_cast<float>(static_cast<long long>(n) * n);
      // The last entry is the level's edge; with n = 20 it is 3.288e15 / 400 = 8.22e12 Hz.
      // Frequencies fall as the index rises.
      column[karsas_points - 1] = std::log10(3.2880511e15f / nn);
      for (int i = 0; i < karsas_points - 1; ++i)
        column[i] = std::log10((ekarsas[i] + 1.0f / nn) * 109677.58f * 2.9979247e10f);
      f = column;
    }
    // Levels beyond the table reuse the cross-sections of the last tabulated level.
    y = xn[n <= karsas_levels ? n - 1 : karsas_levels - 1];
  } else {
    f = freqn[n - 1];
    y = xl[n - 1][l];
  }
  const int last = karsas_points - 1;
  // Below the edge the level cannot be ionized.
  if (freqlg < f[last]) return 0.0;
  int i = 1;
  while (i < last && !(freqlg > f[i])) ++i;
  const float x = (freqlg - f[i]) / (f[i - 1] - f[i]) * (y[i - 1] - y[i]) + y[i];
  // 2.3025851 is ln 10, which turns log10 sigma back into sigma.
  return static_cast<double>(std::exp(x * 2.3025851f)) / zeff2;
}

double coulff(std::int32_t j, std::int32_t nz) {
  detail::check_index("coulff", "ion charge", nz, 1, 6);
  detail::check_index("coulff", "depth", j, 1, max_depth);
  const double tlog = temp.tlog[j - 1];
  return detail::gaunt_at(detail::gaunt_row(tlog, detail::z4log[nz - 1]), tlog, freq.freqlg);
}

// The pointer refers to the cache, and its contents change on the next call with another model or
// frequency. nz selects one of two slots.
const double* detail::free_free_gaunts(int nz, int nrhox) {
  GauntCache& c = gaunt_cache;
  if (c.model.stale(nrhox)) {
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < nrhox; ++j) c.rows[k][j] = gaunt_row(temp.tlog[j], z4log[k]);
    c.model.fill(nrhox);
    // New rows make both charges' Gaunt values out of date.
    c.filled[0] = c.filled[1] = false;
  }
  const int k = nz - 1;
  // Values are recomputed when the frequency point changes, compared on both freq and freqlg.
  if (!c.filled[k] || c.freq[k] != freq.freq || c.freqlg[k] != freq.freqlg) {
    for (int j = 0; j < nrhox; ++j)
      c.gaunt[k][j] = gaunt_at(c.rows[k][j], temp.tlog[j], freq.freqlg);
    c.filled[k] = true;
    c.freq[k] = freq.freq;
    c.freqlg[k] = freq.freqlg;
  }
  return c.gaunt[k].data();
}

double coulx(std::int32_t n, double freq, double z) {
  detail::check_index("coulx", "level", n, 1, INT_MAX);
  const double nn = static_cast<double>(n) * n;
  if (freq < z * z * constants::hydrogen_edge_hz / nn) return 0.0;
  double sigma = constants::kramers_constant / freq / freq / freq /
                 common::ipow(static_cast<double>(n), 5) *
                 common::ipow(z, 4);
  // The fit tables hold only levels 1 to 6; higher levels keep the plain Kramers value.
  if (n <= 6) {
    const double zf = z * z / freq;
    sigma *= coulx_a[n - 1] + (coulx_b[n - 1] + coulx_c[n - 1] * zf) * zf;
  }
  return sigma;
}

}  // namespace varnel7v
