#include "varnel7v/numerics/map1.h"

#include "varnel7v/numerics/argument_checks.h"
#include "varnel7v/numerics/lanes.h"
#include "varnel7v/numerics/piecewise_fit.h"

namespace varnel7v {
namespace {

// The table's values are read through fold(i), the value at the 0-based old
// point i: a double, or a pair of lanes for two tables side by side.

// Through the 0-based points i, i+1, i+2.
template <class Values>
auto parabola(const double* x, const Values& fold, int i) {
  return detail::map1_parabola(x[i], x[i + 1], x[i + 2], fold(i), fold(i + 1),
                               fold(i + 2));
}

// Through the 0-based points i, i+1.
template <class Values>
auto chord(const double* x, const Values& fold, int i) {
  return detail::chord(x[i], x[i + 1], fold(i), fold(i + 1),
                       detail::Anchor::right);
}

// The piece of the 1-based bracket l for a point that is the first of its
// bracket and does not follow the bracket below; beyond: at or beyond the
// last old point.
template <class Values>
auto bracket_piece(const double* xold, const Values& fold, int nold, int l,
                   bool beyond) {
  if (beyond) return chord(xold, fold, nold - 2);
  if (l <= 3) return chord(xold, fold, l - 2);
  const auto back = parabola(xold, fold, l - 3);
  if (l == nold) return back;
  return detail::map1_blend(parabola(xold, fold, l - 2), back);
}

// map1 of the table fold, each new value handed to put(k, value).
template <class T, class Values, class Put>
int map1_fit(const double* xold, int nold, const double* xnew, int nnew,
             const Values& fold, const Put& put) {
  // l is the 1-based bracket: xold(l-1) <= x < xold(l), l >= 2.
  int l = 2;
  int previous = 0;  // bracket of the previous point; 0: none yet
  detail::Piece<T> piece{}, forward{};
  for (int k = 0; k < nnew; ++k) {
    const double x = xnew[k];
    const bool beyond = detail::map1_advance(xold, nold, x, l);
    if (beyond) {
      // At or beyond the last old point: along the last chord.
      piece = chord(xold, fold, nold - 2);
    } else if (l != previous) {
      if (l <= 3) {
        piece = chord(xold, fold, l - 2);
      } else {
        // The parabola from above, through points l-2, l-1, l; it is the
        // forward parabola of the previous bracket when that was l-1.
        const detail::Piece<T> back = (l == previous + 1 && l >= 5)
                                          ? forward
                                          : parabola(xold, fold, l - 3);
        if (l == nold) {
          piece = back;
        } else {
          forward = parabola(xold, fold, l - 2);
          piece = detail::map1_blend(forward, back);
        }
      }
    }
    previous = l;
    put(k, piece.a + (piece.b + piece.c * x) * x);
  }
  return l - 1;
}

}  // namespace

int map1(std::span<const double> xold, std::span<const double> fold, int nold,
         std::span<const double> xnew, std::span<double> fnew, int nnew) {
  detail::check_count("map1", "old table length", nold, 2, xold.size());
  detail::check_count("map1", "old table length", nold, 2, fold.size());
  detail::check_count("map1", "new point count", nnew, 0, xnew.size());
  detail::check_count("map1", "new point count", nnew, 0, fnew.size());
  return map1_fit<double>(
      xold.data(), nold, xnew.data(), nnew,
      [f = fold.data()](int i) { return f[i]; },
      [out = fnew.data()](int k, double v) { out[k] = v; });
}

int map1_pair(std::span<const double> xold, std::span<const double> fold1,
              std::span<const double> fold2, int nold,
              std::span<const double> xnew, std::span<double> fnew1,
              std::span<double> fnew2, int nnew) {
  detail::check_count("map1", "old table length", nold, 2, xold.size());
  detail::check_count("map1", "old table length", nold, 2, fold1.size());
  detail::check_count("map1", "old table length", nold, 2, fold2.size());
  detail::check_count("map1", "new point count", nnew, 0, xnew.size());
  detail::check_count("map1", "new point count", nnew, 0, fnew1.size());
  detail::check_count("map1", "new point count", nnew, 0, fnew2.size());
  using detail::DoublePair;
  return map1_fit<DoublePair>(
      xold.data(), nold, xnew.data(), nnew,
      [f1 = fold1.data(), f2 = fold2.data()](int i) {
        return DoublePair{f1[i], f2[i]};
      },
      [out1 = fnew1.data(), out2 = fnew2.data()](int k, const DoublePair& v) {
        out1[k] = v[0];
        out2[k] = v[1];
      });
}

Map1Piece map1_single_piece(std::span<const double> xold,
                            std::span<const double> fold, int nold, int k) {
  detail::check_count("map1", "old table length", nold, 2, xold.size());
  detail::check_count("map1", "old table length", nold, 2, fold.size());
  if (k < 0 || k >= nold) {
    detail::bad_count("map1", "piece index", k, "is outside 0 ..", nold - 1);
  }
  return bracket_piece(
      xold.data(), [f = fold.data()](int i) { return f[i]; }, nold, k + 2,
      k == nold - 1);
}

void map1_single_pieces(std::span<const double> xold,
                        std::span<const double> fold, int nold,
                        std::span<Map1Piece> pieces) {
  detail::check_count("map1", "old table length", nold, 2, pieces.size());
  for (int k = 0; k < nold; ++k) {
    pieces[k] = map1_single_piece(xold, fold, nold, k);
  }
}

}  // namespace varnel7v
