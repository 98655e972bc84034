/*
 * Checks the spans against n, then has parcoe_fit compute the parabola coefficients a, b, c of the
 * table f(x).
 */
#include "varnel7v/numerics/parcoe.h"

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/piecewise_fit.h"

namespace varnel7v {

void parcoe(std::span<const double> f, std::span<const double> x,
            std::span<double> a, std::span<double> b, std::span<double> c,
            int n) {
  // No work arrays are used here; the outputs a, b, c hold the fit, so their lengths bound n.
  for (std::size_t size : {f.size(), x.size(), a.size(), b.size(), c.size()}) {
    detail::check_count("parcoe", "table length", n, 2, size);
  }
  detail::parcoe_fit(f.data(), x.data(), a.data(), b.data(), c.data(), n);
}

}  // namespace varnel7v
