/*
 * Each pass takes H as a third of deriv of S, then J - S as deriv of H, and rebuilds J and the new
 * S at the iterated depths. Both derivatives start one or two depths above the first iterated
 * depth, so that depth is an inner point of each and never takes deriv's end-point chord slope.
 */
#include "varnel7v/numerics/deep_layer.h"

#include <algorithm>
#include <cmath>

#include "varnel7v/numerics/deriv.h"

namespace varnel7v::detail {

void deep_layer_iteration(int maxj, int n, std::span<const double> alpha,
                          std::span<const double> snubar,
                          TaushjRecord& solution) {
  constexpr int max_passes = 51;
  constexpr double tolerance = 1e-5;
  // 0-based: the first iterated depth, the first depth of the J - S
  // derivative and of the flux derivative.
  const int first = maxj == 1 ? 0 : maxj;
  const int jfirst = maxj - 1;
  const int hfirst = std::max(maxj - 1, 1) - 1;

  std::span<const double> tau(solution.taunu);
  std::span<double> snu(solution.snu), hnu(solution.hnu), jmins(solution.jmins),
      jnu(solution.jnu);

  for (int j = first; j < n; ++j) snu[j] = snubar[j];
  for (int pass = 0; pass < max_passes; ++pass) {
    deriv(tau.subspan(hfirst), snu.subspan(hfirst), hnu.subspan(hfirst),
          n - hfirst);
    for (int j = hfirst; j < n; ++j) hnu[j] = hnu[j] / 3.0;
    deriv(tau.subspan(jfirst), hnu.subspan(jfirst), jmins.subspan(jfirst),
          n - jfirst);
    double error = 0.0;
    for (int j = first; j < n; ++j) {
      jnu[j] = jmins[j] + snu[j];
      const double snew = (1.0 - alpha[j]) * snubar[j] + alpha[j] * jnu[j];
      error = error + std::abs(snew - snu[j]) / snew;
      snu[j] = snew;
    }
    if (error < tolerance) break;
  }
}

}  // namespace varnel7v::detail
