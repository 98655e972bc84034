// Piecewise parabolic fit of a table.
#pragma once

#include <span>

namespace varnel7v {

// Fits each interval [x(i), x(i+1)] of the table f(x) (n >= 2 points, x
// strictly increasing) with f = a(i) + b(i) x + c(i) x^2; set n repeats
// the last interval.  Intervals 1 to 3 and the last are chords; in between
// each interval blends the parabolas through its points i-1..i+1 and
// i..i+2, the flatter one (smaller |c|) weighted more.  Every piece passes
// through both ends of its interval, so the fit is continuous.
void parcoe(std::span<const double> f, std::span<const double> x,
            std::span<double> a, std::span<double> b, std::span<double> c,
            int n);

}  // namespace varnel7v
