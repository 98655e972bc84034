// Adaptive Gauss-Kronrod quadrature (7-point Gauss, 15-point Kronrod) in
// extended precision, for the smooth integrands of the table generators.
#pragma once

#include <cmath>
#include <stdexcept>

namespace opacity_physics {

namespace detail {

// Nodes and weights of the 15-point Kronrod rule on [-1, 1] (the 7-point
// Gauss rule at the odd nodes), from QUADPACK.
inline constexpr long double kronrod_x[8] = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.000000000000000000000000000000000L};
inline constexpr long double kronrod_w[8] = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
inline constexpr long double gauss_w[4] = {
    0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};

// The 15-point estimate over [a, b]; `error` is its distance from the
// 7-point one, `noise` the rounding level of the integrand's values (their
// absolute integral times 1e-14, the integrands being double-precision
// functions).
template <class F>
long double kronrod(const F& f, long double a, long double b, long double& error,
                    long double& noise) {
  const long double c = (a + b) / 2, h = (b - a) / 2;
  const long double fc = f(c);
  long double k = kronrod_w[7] * fc, g = gauss_w[3] * fc,
              mass = kronrod_w[7] * std::fabs(fc);
  for (int i = 0; i < 7; ++i) {
    const long double f1 = f(c - h * kronrod_x[i]), f2 = f(c + h * kronrod_x[i]);
    k += kronrod_w[i] * (f1 + f2);
    mass += kronrod_w[i] * (std::fabs(f1) + std::fabs(f2));
    if (i % 2 == 1) g += gauss_w[i / 2] * (f1 + f2);
  }
  error = std::fabs((k - g) * h);
  noise = 1e-14L * mass * std::fabs(h);
  return k * h;
}

template <class F>
long double adaptive(const F& f, long double a, long double b,
                     long double tolerance, int depth) {
  long double error, noise;
  const long double whole = kronrod(f, a, b, error, noise);
  const bool converged = error <= tolerance || error <= noise;
  if (converged || depth == 0) {
    if (!converged) throw std::runtime_error("quadrature did not converge");
    return whole;
  }
  const long double m = (a + b) / 2;
  return adaptive(f, a, m, tolerance / 2, depth - 1) +
         adaptive(f, m, b, tolerance / 2, depth - 1);
}

}  // namespace detail

// The integral of f over [a, b] to within an absolute error `tolerance`, or
// to the rounding level of f's values where that is larger (bisecting to a
// depth of 40); throws when it cannot reach it.
template <class F>
long double integrate(const F& f, long double a, long double b,
                      long double tolerance) {
  if (a == b) return 0;
  return detail::adaptive(f, a, b, tolerance, 40);
}

}  // namespace opacity_physics
