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

// The piece of the 1-based bracket l for a point that is the first of its
// bracket and does not follow the bracket below; beyond: at or beyond the
// last old point.
Parabola bracket_piece(std::span<const double> xold,
                       std::span<const double> fold, int nold, int l,
                       bool beyond) {
  if (beyond) return chord(xold, fold, nold - 2);
  if (l <= 3) return chord(xold, fold, l - 2);
  const Parabola back = parabola(xold, fold, l - 3);
  if (l == nold) return back;
  return detail::map1_blend(parabola(xold, fold, l - 2), back);
}

}  // namespace

Map1Piece map1_single_piece(std::span<const double> xold,
                            std::span<const double> fold, int nold, int k) {
  detail::check_count("map1", "old table length", nold, 2, xold.size());
  detail::check_count("map1", "old table length", nold, 2, fold.size());
  if (k < 0 || k >= nold) {
    detail::bad_count("map1", "piece index", k, "is outside 0 ..", nold - 1);
  }
  return bracket_piece(xold, fold, nold, k + 2, k == nold - 1);
}

void map1_single_pieces(std::span<const double> xold,
                        std::span<const double> fold, int nold,
                        std::span<Map1Piece> pieces) {
  detail::check_count("map1", "old table length", nold, 2, pieces.size());
  for (int k = 0; k < nold; ++k) {
    pieces[k] = map1_single_piece(xold, fold, nold, k);
  }
}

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
