/*
 * refresh_extau rebuilds the cache only when the directions differ from those it holds.
 * model_grid_intensities fits the source function once with fit_source, then sums each direction's
 * interval terms down the depths. A direction's sum stops at the first depth whose optical depth
 * over mu reaches 300.
 */
#include "varnel7v/numerics/emergent_intensity.h"

#include <algorithm>
#include <cmath>

#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v::detail {

void refresh_extau(ExtauCache& cache, std::span<const double> angle, int nmu) {
  // The angles are compared exactly, so any change in one direction, or in how many there are,
  // refills every direction.
  bool same = cache.filled && nmu == cache.nmu;
  for (int mu = 0; same && mu < nmu; ++mu) same = angle[mu] == cache.angle[mu];
  if (same) return;
  for (int mu = 0; mu < nmu; ++mu) {
    for (int j = 0; j < nxtau; ++j) {
      const double t = xtau8[j] / angle[mu];
      // Beyond t = 300 the factor is zero, which is where fixed_grid_intensities ends the sum of
      // that direction.
      cache.extau[mu][j] = t < 300.0 ? std::exp(-t) : 0.0;
    }
    cache.angle[mu] = angle[mu];
  }
  cache.nmu = nmu;
  cache.filled = true;
}

void model_grid_intensities(std::span<const double> taunu,
                            std::span<const double> snu, int n,
                            std::span<const double> angle, int nmu,
                            std::span<double> surfi) {
  detail::check_count("parcoe", "table length", n, 2,
                      std::min({snu.size(), taunu.size(), std::size_t{max_depth}}));
  SourceFit<double, max_depth> fit;
  fit_source(snu.data(), taunu.data(), n, fit);
  const auto& [ctwo, b2ct, b2ct1] = fit;

  for (int mu = 0; mu < nmu; ++mu) {
    const double am = angle[mu];
    // The first interval is weighted from exp(0), not exp(-taunu(1)/mu):
    // the layer above the first depth counts with the first depth's values.
    double old = 1.0;
    double next = 0.0;
    double sum = 0.0;
    bool to_bottom = true;
    for (int j = 0; j + 1 < n; ++j) {
      const double t = taunu[j + 1] / am;
      next = std::exp(-t);
      const double d = t - taunu[j] / am;
      // For example, taunu from 1.0 to 1.02 gives d = 0.04 at mu = 0.5 (closed form), but d = 0.02
      // at mu = 1 (series).
      if (d > 0.03) {
        sum = sum + old * (snu[j] + (b2ct[j] + ctwo[j] * am) * am) -
              next * (snu[j + 1] + (b2ct1[j] + ctwo[j] * am) * am);
        if (t >= 300.0) {
          to_bottom = false;
          break;
        }
      } else {
        // The same integral as a series in the step d, exact through d^9,
        // with the factor exp(-taunu(j+1)/mu) taken out.
        const double dd =
            d <= 0.001
                ? 1.0
                : 1.0 + d / 5.0 *
                            (1.0 + d / 6.0 *
                                       (1.0 + d / 7.0 *
                                                  (1.0 + d / 8.0 * (1.0 + d / 9.0))));
        const double p = snu[j] + (b2ct[j] + ctwo[j] * am) * am;
        sum = sum + next * d *
                        (snu[j] + (d / 2.0) * (snu[j] + am * b2ct[j] +
                                               (d / 3.0) * p * (1.0 + (d / 4.0) * dd)));
      }
      old = next;
    }
    // This runs only when no interval reached 300. The last piece's terms, weighted by
    // exp(-taunu(n)/mu), continue the sum to infinite depth.
    if (to_bottom) {
      const int last = n - 1;
      sum = sum + next * (snu[last] + (b2ct[last] + ctwo[last] * am) * am);
    }
    surfi[mu] = sum;
  }
}

}  // namespace varnel7v::detail
