// Derivative of a table.
#pragma once

#include <span>

namespace varnel7v {

// dfdx = df/dx of the table f(x), n >= 2 points, x strictly increasing or
// strictly decreasing.  The end points take the slope of their chord.  An
// inner point takes the tangent of the mean direction of its two chords,
// measured in coordinates where x is divided by |x(j)| and f by the largest
// neighbouring |f|: next to a steep chord a flat one pulls the slope towards
// the flat side instead of halving the steep slope, so turns of the data
// are followed without overshoot.  x(j) = 0 at an inner point is outside
// its range (the callers' abscissae are column mass and optical depth).
void deriv(std::span<const double> x, std::span<const double> f,
           std::span<double> dfdx, int n);

}  // namespace varnel7v
