#include "varnel7v/numerics/map1.h"

#include <cmath>

#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {
namespace {

struct Parabola {
  double a = 0.0, b = 0.0, c = 0.0;
};

// Through the 0-based points i, i+1, i+2.
Parabola parabola(std::span<const double> x, std::span<const double> f,
                  int i) {
  const double x1 = x[i], x2 = x[i + 1], x3 = x[i + 2];
  const double f1 = f[i], f2 = f[i + 1], f3 = f[i + 2];
  Parabola p;
  const double d = (f2 - f1) / (x2 - x1);
  p.c = f3 / ((x3 - x2) * (x3 - x1)) +
        (f1 / (x3 - x1) - f2 / (x3 - x2)) / (x2 - x1);
  p.b = d - (x2 + x1) * p.c;
  p.a = f1 - x1 * d + x2 * x1 * p.c;
  return p;
}

// Through the 0-based points i, i+1.
Parabola chord(std::span<const double> x, std::span<const double> f, int i) {
  Parabola p;
  p.b = (f[i + 1] - f[i]) / (x[i + 1] - x[i]);
  p.a = f[i + 1] - x[i + 1] * p.b;
  return p;
}

}  // namespace

int map1(std::span<const double> xold, std::span<const double> fold, int nold,
         std::span<const double> xnew, std::span<double> fnew, int nnew) {
  detail::check_count("map1", "old table length", nold, 2, xold.size());
  detail::check_count("map1", "old table length", nold, 2, fold.size());
  detail::check_count("map1", "new point count", nnew, 0, xnew.size());
  detail::check_count("map1", "new point count", nnew, 0, fnew.size());

  // l is the 1-based bracket: xold(l-1) <= x < xold(l), l >= 2.
  int l = 2;
  int previous = 0;  // bracket of the previous point; 0: none yet
  Parabola piece, forward;
  for (int k = 0; k < nnew; ++k) {
    const double x = xnew[k];
    bool beyond = false;
    while (x >= xold[l - 1]) {
      ++l;
      if (l > nold) {
        beyond = true;
        break;
      }
    }
    if (beyond) {
      // At or beyond the last old point: along the last chord.
      l = nold;
      piece = chord(xold, fold, nold - 2);
    } else if (l != previous) {
      if (l <= 3) {
        piece = chord(xold, fold, l - 2);
      } else {
        // The parabola from above, through points l-2, l-1, l; it is the
        // forward parabola of the previous bracket when that was l-1.
        const Parabola back =
            (l == previous + 1 && l >= 5) ? forward : parabola(xold, fold, l - 3);
        if (l == nold) {
          piece = back;
        } else {
          forward = parabola(xold, fold, l - 2);
          const double wt =
              forward.c == 0.0
                  ? 0.0
                  : std::abs(forward.c) / (std::abs(forward.c) + std::abs(back.c));
          piece.a = forward.a + wt * (back.a - forward.a);
          piece.b = forward.b + wt * (back.b - forward.b);
          piece.c = forward.c + wt * (back.c - forward.c);
        }
      }
    }
    previous = l;
    fnew[k] = piece.a + (piece.b + piece.c * x) * x;
  }
  return l - 1;
}

}  // namespace varnel7v
