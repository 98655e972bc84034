#include "varnel7v/numerics/map1.h"

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/piecewise_fit.h"

namespace varnel7v {
namespace {

using Parabola = detail::Piece<double>;

// Through the 0-based points i, i+1, i+2.
Parabola parabola(std::span<const double> x, std::span<const double> f,
                  int i) {
  return detail::map1_parabola(x[i], x[i + 1], x[i + 2], f[i], f[i + 1],
                               f[i + 2]);
}

// Through the 0-based points i, i+1.
Parabola chord(std::span<const double> x, std::span<const double> f, int i) {
  return detail::chord(x[i], x[i + 1], f[i], f[i + 1], detail::Anchor::right);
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
  Parabola piece{}, forward{};
  for (int k = 0; k < nnew; ++k) {
    const double x = xnew[k];
    const bool beyond = detail::map1_advance(xold.data(), nold, x, l);
    if (beyond) {
      // At or beyond the last old point: along the last chord.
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
          piece = detail::map1_blend(forward, back);
        }
      }
    }
    previous = l;
    fnew[k] = piece.a + (piece.b + piece.c * x) * x;
  }
  return l - 1;
}

}  // namespace varnel7v
