// Depths two at a time: the same scalar operations on a pair of depths
// (one SSE2 operation each), for the per-depth loops of the sources.
//
// A loop written once over a group type G (Lanes for pairs of depths,
// Scalar for a last odd depth) gives every depth the operations of the
// scalar code in the same order, so the results do not depend on the
// grouping: no operation is fused or reordered across depths.
#pragma once

#include <cstring>

namespace varnel7v::detail {

struct Pair {
  using T = double __attribute__((vector_size(16)));
  static constexpr int width = 2;
  static T at(const double* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void put(double* p, T v) { std::memcpy(p, &v, sizeof v); }
  static T all(double x) { return T{x, x}; }
  // `value` where `a` is not 0, else 0.
  static T where_nonzero(T a, T value) { return a != 0.0 ? value : all(0.0); }
  // `value` where `a` is > 0, else `otherwise`.
  static T where_positive(T a, T value, T otherwise) { return a > 0.0 ? value : otherwise; }
  // `if_zero` where `a` is 0, else `otherwise`.
  static T where_zero(T a, T if_zero, T otherwise) { return a == 0.0 ? if_zero : otherwise; }
  // Whether every lane of `a` equals x.
  static bool all_equal(T a, double x) { return a[0] == x && a[1] == x; }
};

struct Single {
  using T = double;
  static constexpr int width = 1;
  static T at(const double* p) { return *p; }
  static void put(double* p, T v) { *p = v; }
  static T all(double x) { return x; }
  static T where_nonzero(T a, T value) { return a != 0.0 ? value : 0.0; }
  static T where_positive(T a, T value, T otherwise) { return a > 0.0 ? value : otherwise; }
  static T where_zero(T a, T if_zero, T otherwise) { return a == 0.0 ? if_zero : otherwise; }
  static bool all_equal(T a, double x) { return a == x; }
};

// Calls body.template operator()<G>(j) for j = 0, 2, 4, ... with G = Pair,
// and for a last odd depth with G = Single.
template <class Body>
void for_depths(int n, const Body& body) {
  int j = 0;
  for (; j + Pair::width <= n; j += Pair::width) body.template operator()<Pair>(j);
  for (; j < n; ++j) body.template operator()<Single>(j);
}

}  // namespace varnel7v::detail
