/*
 * Checks the table lengths, then builds the running integral with integ_sum, using local work
 * arrays for the fit.
 */
#include "varnel7v/numerics/integ.h"

#include <array>

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/piecewise_fit.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

void integ(std::span<const double> x, std::span<const double> f,
           std::span<double> fint, int n, double start) {
  std::array<double, max_depth> a, b, c;
  // Including a.size() bounds n by the work arrays' capacity as well as by the spans.
  for (std::size_t size : {x.size(), f.size(), fint.size(), a.size()}) {
    detail::check_count("integ", "table length", n, 2, size);
  }
  detail::integ_sum(x.data(), f.data(), fint.data(), n, start, a.data(),
                    b.data(), c.data());
}

}  // namespace varnel7v
