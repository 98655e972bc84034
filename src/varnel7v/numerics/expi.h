// Exponential integrals.
#pragma once

namespace varnel7v {

// The last argument of expi, exp(-x) and E1 there.  A NaN argument never
// equals the kept one, so it is always evaluated afresh.
struct ExpiCache {
  double x1 = -1e20;
  double ex = 0.0;
  double e1 = 0.0;
};

inline ExpiCache expi_cache;

// E_n(x) = integral from 1 to infinity of exp(-x t) / t^n dt, for n >= 1.
// E1 comes from rational fits (relative error below 5e-15) in the ranges
// x <= 1, 1 < x <= 4 and x > 4; higher orders from the upward recurrence
// E_{i+1} = (exp(-x) - x E_i) / i, which is stable for the small orders
// used.  x <= 0 gives E1 = 0 (E1 diverges at 0) and the exact E_n(0) =
// 1/(n-1) for n >= 2.  The last argument and its E1 and exp(-x) are kept,
// so successive orders at one x cost only the recurrence.
double expi(int n, double x);

// Two arguments side by side.
using ExpiPair = double __attribute__((vector_size(16)));

// E3 of two arguments at once: each lane is expi(3, x) bit for bit (the
// same operations lane by lane, two arguments in one vector operation where
// both fall in the same range of the fits).  The kept argument of expi is
// neither used nor changed.
ExpiPair expi3_pair(ExpiPair x);

}  // namespace varnel7v
