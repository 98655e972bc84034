#include "varnel7v/numerics/expi.h"

#include <cmath>

namespace varnel7v {
namespace {

// Coefficients of the three rational fits of E1.
// x > 4: continued-fraction-like form in 1/x.
constexpr double e0 = -0.999999999998447, e1 = -26.6271060431811,
                 e2 = -241.055827097015, e3 = -895.927957772937,
                 e4 = -1298.85688746484, e5 = -545.374158883133,
                 e6 = -5.66575206533869;
constexpr double f1 = 28.6271060422192, f2 = 292.310039388533,
                 f3 = 1332.78537748257, f4 = 2777.61949509163,
                 f5 = 2404.01713225909, f6 = 631.6574832808;
// 1 < x <= 4: exp(-x) times a ratio of polynomials.
constexpr double c0 = 4.65627107975096e-07, c1 = 0.999979577051595,
                 c2 = 9.04161556946329, c3 = 24.3784088791317,
                 c4 = 23.0192559391333, c5 = 6.90522522784444,
                 c6 = 0.430967839469389;
constexpr double d1 = 10.0411643829054, d2 = 32.4264210695138,
                 d3 = 41.2807841891424, d4 = 20.4494785013794,
                 d5 = 3.31909213593302, d6 = 0.103400130404874;
// 0 < x <= 1: a ratio of polynomials minus ln x.
constexpr double a0 = -44178.5471728217, a1 = 57721.7247139444,
                 a2 = 9938.31388962037, a3 = 1842.11088668,
                 a4 = 101.093806161906, a5 = 5.03416184097568;
constexpr double b0 = 76537.3323337614, b1 = 32597.1881290275,
                 b2 = 6106.10794245759, b3 = 635.419418378382,
                 b4 = 37.2298352833327;

// The range of x that picks the fit of E1.
enum class Range { above_4, from_1_to_4, up_to_1, none };

Range range_of(double x) {
  if (x > 4.0) return Range::above_4;
  if (x > 1.0) return Range::from_1_to_4;
  if (x > 0.0) return Range::up_to_1;
  return Range::none;
}

double logarithm(double x) { return std::log(x); }
ExpiPair logarithm(ExpiPair x) { return ExpiPair{std::log(x[0]), std::log(x[1])}; }

// E1 at x in the given range, ex = exp(-x); for a pair both lanes lie in
// that range, and each lane has exactly the operations of one argument.
template <class T>
T first_order_in(Range range, T x, T ex) {
  switch (range) {
    case Range::above_4: {
      T c = e6 / x;
      c = (e5 + c) / x;
      c = (e4 + c) / x;
      c = (e3 + c) / x;
      c = (e2 + c) / x;
      c = (e1 + c) / x;
      T d = f6 / x;
      d = (f5 + d) / x;
      d = (f4 + d) / x;
      d = (f3 + d) / x;
      d = (f2 + d) / x;
      return (ex + ex * (e0 + c) / (x + f1 + d)) / x;
    }
    case Range::from_1_to_4:
      return ex *
             (c6 + x * (c5 + x * (c4 + x * (c3 + x * (c2 + x * (c1 + x * c0)))))) /
             (d6 + x * (d5 + x * (d4 + x * (d3 + x * (d2 + x * (d1 + x))))));
    case Range::up_to_1:
      return (a0 + x * (a1 + x * (a2 + x * (a3 + x * (a4 + x * a5))))) /
                 (b0 + x * (b1 + x * (b2 + x * (b3 + x * (b4 + x))))) -
             logarithm(x);
    case Range::none:
      break;
  }
  return T{};
}

double first_order(double x, double ex) {
  return first_order_in(range_of(x), x, ex);
}

// E2 and E3 from E1 by the recurrence.
template <class T>
T third_order(T x, T ex, T e) {
  for (int i = 1; i < 3; ++i) e = (ex - x * e) / i;
  return e;
}

}  // namespace

double expi(int n, double x) {
  ExpiCache& kept = expi_cache;
  if (x != kept.x1) {
    kept.ex = std::exp(-x);
    kept.x1 = x;
    kept.e1 = first_order(x, kept.ex);
  }
  double e = kept.e1;
  for (int i = 1; i < n; ++i) e = (kept.ex - x * e) / i;
  return e;
}

ExpiPair expi3_pair(ExpiPair x) {
  const ExpiPair ex = {std::exp(-x[0]), std::exp(-x[1])};
  const Range range = range_of(x[0]);
  ExpiPair e;
  if (range == range_of(x[1])) {
    e = first_order_in(range, x, ex);
  } else {
    e = ExpiPair{first_order(x[0], ex[0]), first_order(x[1], ex[1])};
  }
  return third_order(x, ex, e);
}

}  // namespace varnel7v
