// Interpolation of a table onto new abscissae.
#pragma once

#include <span>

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

}  // namespace varnel7v
