// Running integral of a table.
#pragma once

#include <span>

namespace varnel7v {

// fint(1) = start and fint(i+1) = fint(i) + the integral of the parcoe
// piece of interval i over [x(i), x(i+1)]: exact for a linear f on every
// interval and for a parabola on intervals 4 to n-2.  n is 2 to 99 (the
// routine keeps its fit in work arrays of 99 values).
void integ(std::span<const double> x, std::span<const double> f,
           std::span<double> fint, int n, double start);

}  // namespace varnel7v
