// Interpolation of a table onto new abscissae.
#pragma once

#include <span>

#include "varnel7v/numerics/piecewise_fit.h"

namespace varnel7v {

// Sets fnew(k) = the table fold(xold) interpolated at xnew(k), k = 1..nnew.
// xold is strictly increasing (nold >= 2), xnew non-decreasing.  Between
// old points 3 and nold-1 the value blends the parabolas through the
// bracketing points and their neighbours above and below, the flatter one
// weighted more; the last interval takes the parabola from above alone; the
// first two intervals and all points below xold(2) follow chords, and
// points at or beyond xold(nold) the last chord.
//
// Returns the index (1-based) of the largest old abscissa at or below the
// last new point, held between 1 and nold - 1.
int map1(std::span<const double> xold, std::span<const double> fold, int nold,
         std::span<const double> xnew, std::span<double> fnew, int nnew);

// map1 of two tables on the same abscissae, side by side: fnew1 and fnew2
// are bit for bit those of map1 on fold1 and on fold2, and so is the
// returned bracket.
int map1_pair(std::span<const double> xold, std::span<const double> fold1,
              std::span<const double> fold2, int nold,
              std::span<const double> xnew, std::span<double> fnew1,
              std::span<double> fnew2, int nnew);

// map1 at one new point at a time, split in two so that a table
// interpolated at many single points is fitted once and searched from where
// the last point was found.  For every x,
//   map1_single_value(pieces[map1_single_index(xold, nold, x, hint)], x)
// is bit for bit the fnew(1) of map1(xold, fold, nold, {x}, fnew, 1), and
// so is map1_single_piece(xold, fold, nold, k) for pieces[k].
using Map1Piece = detail::Piece<double>;

// The piece map1 takes for a single point in the bracket of index k: for a
// point with xold(k+1) <= x < xold(k+2), k = 0..nold-2 (k = 0 also for x
// below xold(2) or NaN), k = nold-1 for a point at or beyond xold(nold).
Map1Piece map1_single_piece(std::span<const double> xold,
                            std::span<const double> fold, int nold, int k);

// The pieces of every index k = 0..nold-1 into pieces (at least nold
// entries).
void map1_single_pieces(std::span<const double> xold,
                        std::span<const double> fold, int nold,
                        std::span<Map1Piece> pieces);

// The piece index k of the single point x, as map1 finds its bracket by a
// search upward from the first interval.  hint is the index returned for an
// earlier point (0 for none): the search starts there and walks down when x
// lies below it.  xold must be non-decreasing (repeated values allowed), as
// the walk relies on it; the arrays are the caller's to check.
inline int map1_single_index(std::span<const double> xold, int nold, double x,
                             int hint) {
  // l is the 1-based bracket of map1, nold + 1 for a point at or beyond
  // xold(nold); it is the least l >= 2 with !(x >= xold(l)), and every
  // old point below the hint's bracket lies at or below xold(hint + 1).
  int l = hint + 2;
  if (hint > 0 && !(x >= xold[hint])) {
    // Below the hint (or NaN, which no comparison holds): step down while
    // the bracket below still fails the test.
    l = hint + 1;
    while (l > 2 && !(x >= xold[l - 2])) --l;
    return l - 2;
  }
  while (l <= nold && x >= xold[l - 1]) ++l;
  return l - 2;
}

inline double map1_single_value(const Map1Piece& piece, double x) {
  return piece.a + (piece.b + piece.c * x) * x;
}

}  // namespace varnel7v
