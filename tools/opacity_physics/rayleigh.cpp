#include "opacity_physics/rayleigh.h"

#include <algorithm>
#include <cmath>

#include "opacity_physics/constants.h"
#include "opacity_physics/hydrogenic.h"
#include "opacity_physics/quadrature.h"

namespace opacity_physics {
namespace {

using real = long double;

// Lines summed one by one; the series above them is integrated as a density
// from the midpoint below line discrete_lines + 1 (the midpoint rule of the
// sum, exact to about 1e-8 here).
constexpr int discrete_lines = 1000;
constexpr real tolerance = 1e-13L;

// The integral of h(y) = g(y) x^2 / (x^2 - y^2) over [a, b], regular there;
// split at the series limit, where the density has a kink.
template <class H>
real regular(const H& h, real a, real b) {
  if (a < 1 && b > 1) return regular(h, a, 1) + regular(h, 1, b);
  return integrate(h, a, b, tolerance);
}

// The integral of h over [a, infinity): y = a / u, u in (0, 1].
template <class H>
real to_infinity(const H& h, real a) {
  const auto mapped = [&](real u) { return u == 0 ? 0 : h(a / u) * a / (u * u); };
  return integrate(mapped, 0, 1, tolerance);
}

}  // namespace

std::complex<double> rayleigh_amplitude(double x_in) {
  const real x = x_in, x2 = x * x;
  real lines = 0;
  for (int n = discrete_lines; n >= 2; --n) {
    const real y = 1 - 1 / (real(n) * n);
    lines += lyman_oscillator_strength(n) * x2 / (x2 - y * y);
  }
  const real m = discrete_lines + 0.5L;
  const real ya = 1 - 1 / (m * m);
  const auto h = [&](real y) {
    return lyman_oscillator_density(y) * x2 / (x2 - y * y);
  };
  real density = 0, imaginary = 0;
  if (x < ya) {
    density = regular(h, ya, 2) + to_infinity(h, 2);
  } else {
    // Principal value about y = x over [x - d, x + d]:
    //   integral_0^d (G(x - t) - G(x + t)) / t dt,  G(y) = g(y) x^2 / (x + y).
    const real d = std::min(x - ya, x / 2);
    const auto big_g = [&](real y) {
      return lyman_oscillator_density(y) * x2 / (x + y);
    };
    const auto symmetric = [&](real t) {
      return t == 0 ? 0 : (big_g(x - t) - big_g(x + t)) / t;
    };
    real across = 0;
    if (x - d < 1 && x + d > 1) {
      // keep the kink at an end of the pieces
      const real k = std::fabs(x - 1);
      across = integrate(symmetric, 0, k, tolerance) + integrate(symmetric, k, d, tolerance);
    } else {
      across = integrate(symmetric, 0, d, tolerance);
    }
    density = regular(h, ya, x - d) + across + to_infinity(h, x + d);
    imaginary = -pi * x * lyman_oscillator_density(x) / 2;
  }
  return {static_cast<double>(lines + density), static_cast<double>(imaginary)};
}

}  // namespace opacity_physics
