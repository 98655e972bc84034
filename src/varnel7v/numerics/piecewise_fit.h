// The pieces of the piecewise parabolic fits of parcoe, integ and map1,
// written once for a scalar table and for a block of tables side by side
// (lanes.h): T is double or DoubleLanes for the function values, X for the
// abscissae (a scalar when the tables of a block share them).  Each formula
// keeps the operation order of the one-point routines, so a lane gives the
// one-point result bit for bit.
#pragma once

#include "varnel7v/numerics/lanes.h"

namespace varnel7v::detail {

// f = a + b x + c x^2 (no start values: a table of pieces for a block is
// filled where it is used).
template <class T>
struct Piece {
  T a, b, c;
};

// The chord through (x1, f1) and (x2, f2), its constant taken at the left
// point (parcoe's first intervals) or at the right one (parcoe's last
// interval, map1).
enum class Anchor { left, right };
template <class X, class T>
Piece<T> chord(const X& x1, const X& x2, const T& f1, const T& f2, Anchor at) {
  Piece<T> p;
  p.c = T{};
  p.b = (f2 - f1) / (x2 - x1);
  p.a = at == Anchor::left ? f1 - x1 * p.b : f2 - x2 * p.b;
  return p;
}

// The parabola through three points, as parcoe forms it.
template <class X, class T>
Piece<T> parcoe_parabola(const X& x1, const X& x2, const X& x3, const T& f1,
                         const T& f2, const T& f3) {
  Piece<T> p;
  p.c = f3 / ((x3 - x2) * (x3 - x1)) - f2 / ((x2 - x1) * (x3 - x2)) +
        f1 / ((x2 - x1) * (x3 - x1));
  const T d = (f2 - f1) / (x2 - x1);
  p.b = d - (x2 + x1) * p.c;
  p.a = f1 - x1 * d + x2 * x1 * p.c;
  return p;
}

// The same parabola as map1 forms it (another order of the operations).
template <class X, class T>
Piece<T> map1_parabola(const X& x1, const X& x2, const X& x3, const T& f1,
                       const T& f2, const T& f3) {
  Piece<T> p;
  const T d = (f2 - f1) / (x2 - x1);
  p.c = f3 / ((x3 - x2) * (x3 - x1)) +
        (f1 / (x3 - x1) - f2 / (x3 - x2)) / (x2 - x1);
  p.b = d - (x2 + x1) * p.c;
  p.a = f1 - x1 * d + x2 * x1 * p.c;
  return p;
}

// map1's blend of the parabola from below (forward) and from above (back)
// of a bracket, the flatter weighted more: forward + wt (back - forward)
// with wt = |c_forward| / (|c_forward| + |c_back|), 0 for a flat forward
// parabola.
template <class T>
Piece<T> map1_blend(const Piece<T>& forward, const Piece<T>& back) {
  const T ratio =
      lane_abs(forward.c) / (lane_abs(forward.c) + lane_abs(back.c));
  const T wt = select(forward.c == 0.0, T{}, ratio);
  Piece<T> p;
  p.a = forward.a + wt * (back.a - forward.a);
  p.b = forward.b + wt * (back.b - forward.b);
  p.c = forward.c + wt * (back.c - forward.c);
  return p;
}

// map1's bracket search: moves the 1-based bracket l (xold(l-1) <= x <
// xold(l), l >= 2) forward until it holds x.  Returns true, with l = nold,
// when x lies at or beyond the last old point.
inline bool map1_advance(const double* xold, int nold, double x, int& l) {
  while (x >= xold[l - 1]) {
    ++l;
    if (l > nold) {
      l = nold;
      return true;
    }
  }
  return false;
}

// parcoe's fit of n >= 2 points (see parcoe.h), on arrays the caller has
// checked.
template <class T>
void parcoe_fit(const T* f, const double* x, T* a, T* b, T* c, int n) {
  const int last = n - 1;  // 0-based index of point n

  // Chords of the first and the last interval.
  Piece<T> p = chord(x[0], x[1], f[0], f[1], Anchor::left);
  a[0] = p.a;
  b[0] = p.b;
  c[0] = T{};
  p = chord(x[last - 1], x[last], f[last - 1], f[last], Anchor::right);
  a[last] = p.a;
  b[last] = p.b;
  c[last] = T{};
  if (n == 2) return;

  // Parabola through points j-1, j, j+1 for every inner point j.
  for (int j = 1; j < last; ++j) {
    p = parcoe_parabola(x[j - 1], x[j], x[j + 1], f[j - 1], f[j], f[j + 1]);
    a[j] = p.a;
    b[j] = p.b;
    c[j] = p.c;
  }

  // Intervals 2 and 3 are chords as well.
  for (int j = 1; j <= 2 && j + 1 < n; ++j) {
    p = chord(x[j], x[j + 1], f[j], f[j + 1], Anchor::left);
    a[j] = p.a;
    b[j] = p.b;
    c[j] = T{};
  }

  // Blend each parabola with the next one (still unblended, as j rises),
  // the flatter getting the larger share; a flat piece stays as it is.
  for (int j = 1; j < last; ++j) {
    const auto flat = c[j] == 0.0;
    const T wt = lane_abs(c[j + 1]) / (lane_abs(c[j + 1]) + lane_abs(c[j]));
    a[j] = select(flat, a[j], a[j + 1] + wt * (a[j] - a[j + 1]));
    b[j] = select(flat, b[j], b[j + 1] + wt * (b[j] - b[j + 1]));
    c[j] = select(flat, c[j], c[j + 1] + wt * (c[j] - c[j + 1]));
  }

  // The last interval is the chord.
  a[last - 1] = a[last];
  b[last - 1] = b[last];
  c[last - 1] = c[last];
}

// integ's running integral (see integ.h), with the fit in the caller's
// work arrays a, b, c.
template <class T>
void integ_sum(const double* x, const T* f, T* fint, int n, const T& start,
               T* a, T* b, T* c) {
  parcoe_fit(f, x, a, b, c, n);
  fint[0] = start;
  for (int i = 0; i + 1 < n; ++i) {
    // Exact integral of a + b x + c x^2 over the interval.
    fint[i + 1] = fint[i] + (a[i] + b[i] * 0.5 * (x[i + 1] + x[i]) +
                             c[i] / 3.0 *
                                 ((x[i + 1] + x[i]) * x[i + 1] + x[i] * x[i])) *
                                (x[i + 1] - x[i]);
  }
}

}  // namespace varnel7v::detail
