#include "varnel7v/numerics/integ.h"

#include <array>

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/parcoe.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

void integ(std::span<const double> x, std::span<const double> f,
           std::span<double> fint, int n, double start) {
  std::array<double, max_depth> a, b, c;
  for (std::size_t size : {x.size(), f.size(), fint.size(), a.size()}) {
    detail::check_count("integ", "table length", n, 2, size);
  }
  parcoe(f, x, a, b, c, n);
  fint[0] = start;
  for (int i = 0; i + 1 < n; ++i) {
    // Exact integral of a + b x + c x^2 over the interval.
    fint[i + 1] = fint[i] + (a[i] + b[i] * 0.5 * (x[i + 1] + x[i]) +
                             c[i] / 3.0 *
                                 ((x[i + 1] + x[i]) * x[i + 1] + x[i] * x[i])) *
                                (x[i + 1] - x[i]);
  }
}

}  // namespace varnel7v
