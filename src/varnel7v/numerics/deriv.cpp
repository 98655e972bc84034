#include "varnel7v/numerics/deriv.h"

#include <algorithm>
#include <cmath>

#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {

void deriv(std::span<const double> x, std::span<const double> f,
           std::span<double> dfdx, int n) {
  for (std::size_t size : {x.size(), f.size(), dfdx.size()}) {
    detail::check_count("deriv", "table length", n, 2, size);
  }
  const int last = n - 1;
  dfdx[0] = (f[1] - f[0]) / (x[1] - x[0]);
  dfdx[last] = (f[last] - f[last - 1]) / (x[last] - x[last - 1]);
  if (n == 2) return;

  // The half-angle tangents are taken for chords oriented towards larger x
  // whichever way the table runs: a chord slope does not depend on the
  // order of its two points, so a decreasing table gives exactly the slopes
  // of the same table reversed.  (Orienting the chords along the table, as
  // a direction factor -1 would, gives tan(theta/2 + pi/2) instead: the same
  // sum of angles in exact arithmetic, but 0/0 for a flat chord.)
  for (int j = 1; j < last; ++j) {
    double scale =
        std::max(std::max(std::abs(f[j - 1]), std::abs(f[j])), std::abs(f[j + 1])) /
        std::abs(x[j]);
    if (scale == 0.0) scale = 1.0;
    const double d1 = (f[j + 1] - f[j]) / (x[j + 1] - x[j]) / scale;
    const double d0 = (f[j] - f[j - 1]) / (x[j] - x[j - 1]) / scale;
    // Tangents of half the chord angles.
    const double t1 = d1 / (std::sqrt(1.0 + d1 * d1) + 1.0);
    const double t0 = d0 / (std::sqrt(1.0 + d0 * d0) + 1.0);
    dfdx[j] = (t1 + t0) / (1.0 - t1 * t0) * scale;
  }
}

}  // namespace varnel7v
