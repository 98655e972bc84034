#include "varnel7v/numerics/parcoe.h"

#include <cmath>

#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {

void parcoe(std::span<const double> f, std::span<const double> x,
            std::span<double> a, std::span<double> b, std::span<double> c,
            int n) {
  for (std::size_t size : {f.size(), x.size(), a.size(), b.size(), c.size()}) {
    detail::check_count("parcoe", "table length", n, 2, size);
  }
  const int last = n - 1;  // 0-based index of point n

  // Chords of the first and the last interval.
  c[0] = 0.0;
  b[0] = (f[1] - f[0]) / (x[1] - x[0]);
  a[0] = f[0] - x[0] * b[0];
  c[last] = 0.0;
  b[last] = (f[last] - f[last - 1]) / (x[last] - x[last - 1]);
  a[last] = f[last] - x[last] * b[last];
  if (n == 2) return;

  // Parabola through points j-1, j, j+1 for every inner point j.
  for (int j = 1; j < last; ++j) {
    const double x1 = x[j - 1], x2 = x[j], x3 = x[j + 1];
    const double f1 = f[j - 1], f2 = f[j], f3 = f[j + 1];
    c[j] = f3 / ((x3 - x2) * (x3 - x1)) - f2 / ((x2 - x1) * (x3 - x2)) +
           f1 / ((x2 - x1) * (x3 - x1));
    const double d = (f2 - f1) / (x2 - x1);
    b[j] = d - (x2 + x1) * c[j];
    a[j] = f1 - x1 * d + x2 * x1 * c[j];
  }

  // Intervals 2 and 3 are chords as well.
  c[1] = 0.0;
  b[1] = (f[2] - f[1]) / (x[2] - x[1]);
  a[1] = f[1] - x[1] * b[1];
  if (n >= 4) {
    c[2] = 0.0;
    b[2] = (f[3] - f[2]) / (x[3] - x[2]);
    a[2] = f[2] - x[2] * b[2];
  }

  // Blend each parabola with the next one (still unblended, as j rises),
  // the flatter getting the larger share.
  for (int j = 1; j < last; ++j) {
    if (c[j] == 0.0) continue;
    const double wt = std::abs(c[j + 1]) / (std::abs(c[j + 1]) + std::abs(c[j]));
    a[j] = a[j + 1] + wt * (a[j] - a[j + 1]);
    b[j] = b[j + 1] + wt * (b[j] - b[j + 1]);
    c[j] = c[j + 1] + wt * (c[j] - c[j + 1]);
  }

  // The last interval is the chord.
  a[last - 1] = a[last];
  b[last - 1] = b[last];
  c[last - 1] = c[last];
}

}  // namespace varnel7v
