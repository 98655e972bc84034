#include "varnel7v/numerics/deriv.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {

namespace {

// Two inner points side by side, each lane with exactly the operations of
// the one-point code (IEEE division and square root lane by lane, no fused
// or reordered operations), so the slopes are the same bit for bit.
using Pair = double __attribute__((vector_size(16)));
using PairMask = std::int64_t __attribute__((vector_size(16)));

Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// |x| with the sign bit cleared (a NaN included), as std::abs does.
double magnitude(double x) { return std::abs(x); }
Pair magnitude(Pair x) {
  return (Pair)((PairMask)x & std::numeric_limits<std::int64_t>::max());
}

// std::max lane by lane, NaN included: (a < b) ? b : a.
double larger(double a, double b) { return a < b ? b : a; }
Pair larger(Pair a, Pair b) { return a < b ? b : a; }

double one_where_zero(double x) { return x == 0.0 ? 1.0 : x; }
Pair one_where_zero(Pair x) { return x == 0.0 ? Pair{1.0, 1.0} : x; }

double root(double x) { return std::sqrt(x); }
Pair root(Pair x) {
#if defined(__SSE2__)
  return (Pair)_mm_sqrt_pd((__m128d)x);
#else
  return Pair{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

// The slope at an inner point from its three values, |x| and the slopes of
// its chords below (s0) and above (s1).
template <class T>
T inner_slope(T fm, T f0, T fp, T xabs, T s0, T s1) {
  const T scale = one_where_zero(
      larger(larger(magnitude(fm), magnitude(f0)), magnitude(fp)) / xabs);
  const T d1 = s1 / scale;
  const T d0 = s0 / scale;
  // Tangents of half the chord angles.
  const T t1 = d1 / (root(1.0 + d1 * d1) + 1.0);
  const T t0 = d0 / (root(1.0 + d0 * d0) + 1.0);
  return (t1 + t0) / (1.0 - t1 * t0) * scale;
}

}  // namespace

void deriv(std::span<const double> x, std::span<const double> f,
           std::span<double> dfdx, int n) {
  for (std::size_t size : {x.size(), f.size(), dfdx.size()}) {
    detail::check_count("deriv", "table length", n, 2, size);
  }
  const int last = n - 1;
  // The chord slopes, each once: chord j (from point j to j + 1) is kept in
  // dfdx[j] until the slope of point j replaces it; the chord below the
  // point in hand is carried along.
  int k = 0;
  for (; k + 1 < last; k += 2) {
    store(&dfdx[k], (load(&f[k + 1]) - load(&f[k])) /
                        (load(&x[k + 1]) - load(&x[k])));
  }
  for (; k < last; ++k) dfdx[k] = (f[k + 1] - f[k]) / (x[k + 1] - x[k]);
  dfdx[last] = dfdx[last - 1];
  if (n == 2) return;

  // The half-angle tangents are taken for chords oriented towards larger x
  // whichever way the table runs: a chord slope does not depend on the
  // order of its two points, so a decreasing table gives exactly the slopes
  // of the same table reversed.  (Orienting the chords along the table, as
  // a direction factor -1 would, gives tan(theta/2 + pi/2) instead: the same
  // sum of angles in exact arithmetic, but 0/0 for a flat chord.)
  double below = dfdx[0];
  int j = 1;
  for (; j + 1 < last; j += 2) {
    const Pair s1 = load(&dfdx[j]);
    const Pair s0 = {below, s1[0]};
    below = s1[1];
    const Pair xabs = magnitude(load(&x[j]));
    store(&dfdx[j], inner_slope(load(&f[j - 1]), load(&f[j]), load(&f[j + 1]),
                                xabs, s0, s1));
  }
  for (; j < last; ++j) {
    const double s1 = dfdx[j];
    dfdx[j] = inner_slope(f[j - 1], f[j], f[j + 1], std::abs(x[j]), below, s1);
    below = s1;
  }
}

}  // namespace varnel7v
