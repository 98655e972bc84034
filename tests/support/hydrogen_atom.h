// Exact properties of the hydrogen atom computed directly, as independent
// truth for the tests of the hydrogen opacities: photoionization
// cross-sections from numerical dipole integrals, Stobbe's closed form for
// 1s, and the dynamic polarizability of the ground state from the
// Dalgarno-Lewis equation.  Atomic units of the atom with an infinitely
// heavy nucleus (lengths a0, energies Hartree) unless stated.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace test_support::hydrogen {

inline constexpr double alpha_fs = 7.2973525693e-3;     // CODATA 2018
inline constexpr double bohr_cm = 5.29177210903e-9;
inline constexpr double electron_proton = 5.44617021487e-4;  // m_e / m_p
inline constexpr double pi = std::numbers::pi;

// P_nl(r) = r R_nl(r), normalized bound radial function.
inline double bound(int n, int l, double r) {
  const double norm = std::sqrt(std::pow(2.0 / n, 3) * std::tgamma(n - l) /
                                (2.0 * n * std::tgamma(n + l + 1)));
  const double x = 2.0 * r / n;
  return r * norm * std::exp(-r / n) * std::pow(x, l) *
         std::assoc_laguerre(n - l - 1, 2 * l + 1, x);
}

// The continuum function of angular momentum l at energy k^2/2, normalized
// per unit energy (amplitude sqrt(2 / (pi k)) far out), on the grid
// r = i h, i = 0..count-1: Numerov integration outward, then the WKB
// amplitude sqrt(p u^2 + u'^2 / p) averaged over the outermost tenth.
inline std::vector<double> continuum(int l, double k, double h, int count) {
  std::vector<double> u(count, 0.0);
  const auto f = [&](double r) { return l * (l + 1) / (r * r) - 2.0 / r - k * k; };
  u[1] = std::pow(h, l + 1) * (1 - h / (l + 1));
  u[2] = std::pow(2 * h, l + 1) * (1 - 2 * h / (l + 1));
  for (int i = 2; i + 1 < count; ++i) {
    const double r = i * h;
    const double a = 1 - h * h / 12 * f(r + h), b = 2 + 5 * h * h / 6 * f(r),
                 c = 1 - h * h / 12 * f(r - h);
    u[i + 1] = (b * u[i] - c * u[i - 1]) / a;
  }
  double sum = 0.0;
  int terms = 0;
  for (int i = count - count / 10; i + 1 < count; ++i) {
    const double r = i * h;
    const double p = std::sqrt(k * k + 2 / r - l * (l + 1) / (r * r));
    const double du = (u[i + 1] - u[i - 1]) / (2 * h);
    sum += p * u[i] * u[i] + du * du / p;
    ++terms;
  }
  const double scale = std::sqrt(2 / pi) / std::sqrt(sum / terms);
  for (double& v : u) v *= scale;
  return u;
}

// Cross-section (a0^2) of sublevel n l at photoelectron energy kappa2
// Rydberg (kappa2 > 0), both channels l +- 1:
//   sigma = 4 pi^2 alpha omega / 3 sum_l' max(l, l') / (2l + 1) |<P_nl|r|u_l'>|^2.
inline double sublevel_cross_section(int n, int l, double kappa2) {
  const double k = std::sqrt(kappa2), h = 0.002;
  const int count = 200000;  // to r = 400
  const double omega = kappa2 / 2 + 1.0 / (2.0 * n * n);
  double sigma = 0.0;
  for (int lp : {l - 1, l + 1}) {
    if (lp < 0) continue;
    const std::vector<double> u = continuum(lp, k, h, count);
    double m = 0.0;  // Simpson's rule
    for (int i = 1; i + 1 < count; ++i) m += bound(n, l, i * h) * i * h * u[i] * (i % 2 ? 4 : 2);
    m *= h / 3;
    sigma += 4 * pi * pi / 3 * alpha_fs * omega * std::max(l, lp) / (2.0 * l + 1) * m * m;
  }
  return sigma;
}

// The same at the edge, where the continuum function per unit energy is
// sqrt(2r) J_{2l'+1}(sqrt(8r)).
inline double edge_sublevel_cross_section(int n, int l) {
  const double omega = 1.0 / (2.0 * n * n), h = 0.004;
  const int count = 30 * n * n * 250;  // to r = 30 n^2
  double sigma = 0.0;
  for (int lp : {l - 1, l + 1}) {
    if (lp < 0) continue;
    double m = 0.0;
    for (int i = 1; i < count; ++i) {
      const double r = i * h;
      const double u = std::sqrt(2 * r) * std::cyl_bessel_j(2.0 * lp + 1, std::sqrt(8 * r));
      m += bound(n, l, r) * r * u * (i % 2 ? 4 : 2);
    }
    m *= h / 3;
    sigma += 4 * pi * pi / 3 * alpha_fs * omega * std::max(l, lp) / (2.0 * l + 1) * m * m;
  }
  return sigma;
}

// The mean over the sublevels weighted by 2l + 1.
inline double edge_level_cross_section(int n) {
  double sum = 0.0;
  for (int l = 0; l < n; ++l) sum += (2 * l + 1) * edge_sublevel_cross_section(n, l);
  return sum / (n * n);
}

// 1s in closed form (Stobbe 1930), a0^2, photoelectron energy kappa2 Ry:
// 2^9 pi^2 alpha / 3 y^-4 exp(-4 arctan(k)/k) / (1 - exp(-2 pi/k)), y = 1 + kappa2.
inline double ground_state_cross_section(double kappa2) {
  const double k = std::sqrt(kappa2), y = 1 + kappa2;
  const double edge = k == 0 ? -4 : -4 * std::atan(k) / k;
  const double resonance = k == 0 ? 1 : -std::expm1(-2 * pi / k);
  return 512 * pi * pi * alpha_fs / 3 / std::pow(y, 4) * std::exp(edge) / resonance;
}

// The dynamic dipole polarizability of the ground state (a0^3) at photon
// energy omega (Hartree, below the first line), from the Dalgarno-Lewis
// equations for the first-order p wave u(r) cos(theta) / r:
//   -u''/2 + (1/r^2 - 1/r + 1/2 -+ omega) u = -r^2 exp(-r) / sqrt(pi),
//   alpha = -(4 sqrt(pi) / 3) sum_+- int r^2 exp(-r) u dr / pi,
// solved by second-order differences on a grid of step h to r = 40, and
// extrapolated to h = 0 from h and h/2 (Richardson).
inline double polarizability(double omega) {
  const auto solve = [&](double h) {
    const int count = static_cast<int>(40.0 / h);
    double alpha = 0.0;
    for (double sign : {1.0, -1.0}) {
      // Tridiagonal system for u(r_i), i = 1..count-1, u(0) = u(40) = 0.
      const double e = -0.5 + sign * omega;
      std::vector<double> diag(count), rhs(count), off(count, -0.5 / (h * h));
      for (int i = 1; i < count; ++i) {
        const double r = i * h;
        diag[i] = 1.0 / (h * h) + 1 / (r * r) - 1 / r - e;
        rhs[i] = -r * r * std::exp(-r) / std::sqrt(pi);
      }
      for (int i = 2; i < count; ++i) {  // forward elimination
        const double w = off[i] / diag[i - 1];
        diag[i] -= w * off[i - 1];
        rhs[i] -= w * rhs[i - 1];
      }
      std::vector<double> u(count + 1, 0.0);
      for (int i = count - 1; i >= 1; --i) u[i] = (rhs[i] - off[i] * u[i + 1]) / diag[i];
      double integral = 0.0;
      for (int i = 1; i < count; ++i) integral += (i * h) * (i * h) * std::exp(-i * h) * u[i];
      alpha += -4.0 / 3.0 * std::sqrt(pi) * integral * h;
    }
    return alpha;
  };
  const double coarse = solve(0.004), fine = solve(0.002);
  return fine + (fine - coarse) / 3;
}

}  // namespace test_support::hydrogen
