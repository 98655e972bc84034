#include "opacity_physics/hydrogenic.h"

#include <cmath>
#include <stdexcept>

#include "opacity_physics/constants.h"

namespace opacity_physics {
namespace {

using real = long double;

constexpr real pi_l = 3.141592653589793238462643383279502884L;

// ln of the radial dipole integral of the outermost sublevel l = n-1 into
// the channel l' = n, normalized (Burgess's G(n, n-1; kappa, n) times
// sqrt((2n-1)!)):
//   G(n, n-1; 0, n) = sqrt(pi/2) 8n / (2n-1)! (4n)^n exp(-2n),
//   G(n, n-1; kappa, n) = G(n, n-1; 0, n)
//       [prod_{s=1..n} (1 + s^2 kappa^2) / (1 - exp(-2 pi / kappa))]^(1/2)
//       exp(2n - 2 arctan(n kappa) / kappa) / (1 + n^2 kappa^2)^(n+2).
real log_outermost_integral(int n, real kappa2) {
  const real nn = n;
  real value = 0.5L * std::log(pi_l / 2) + std::log(8 * nn) +
               nn * std::log(4 * nn) - 0.5L * std::lgamma(2 * nn);
  if (kappa2 == 0) return value - 2 * nn;
  const real kappa = std::sqrt(kappa2);
  real product = 0;
  for (int s = 1; s <= n; ++s) product += std::log1p(real(s) * s * kappa2);
  return value + 0.5L * product -
         0.5L * std::log(-std::expm1(-2 * pi_l / kappa)) -
         2 * std::atan(nn * kappa) / kappa -
         (nn + 2) * std::log1p(nn * nn * kappa2);
}

}  // namespace

std::vector<double> sublevel_cross_sections(int n, double kappa2_in) {
  if (n < 1 || !(kappa2_in >= 0)) {
    throw std::invalid_argument("sublevel_cross_sections: n >= 1, kappa2 >= 0");
  }
  const real kappa2 = kappa2_in;
  const real nn = n;
  const real x = 1 + nn * nn * kappa2;
  // up[l]: channel l -> l + 1; down[l]: channel l -> l - 1 (l >= 1).  Both
  // normalized: Burgess's G times the square root of the product that the
  // recursion leaves out, so that sigma follows from them directly.
  std::vector<real> up(n, 0), down(n, 0);
  const real top = std::exp(log_outermost_integral(n, kappa2));
  up[n - 1] = top;
  if (n >= 2) {
    up[n - 2] = std::sqrt((2 * nn - 1) * x) / 2 * top;
    down[n - 1] = std::sqrt(x / (1 + (nn - 1) * (nn - 1) * kappa2)) / (2 * nn) * top;
  }
  if (n >= 3) {
    down[n - 2] = (2 * nn - 1) * (4 + (nn - 1) * x) /
                  std::sqrt(4 * nn * nn * (2 * nn - 1) *
                            (1 + (nn - 2) * (nn - 2) * kappa2)) *
                  down[n - 1];
  }
  // Downward in l:
  //   G(l-2 -> l-1) = A_l G(l-1 -> l) - B_l G(l -> l+1),
  //     A_l = 4n^2 - 4l^2 + l (2l - 1)(1 + n^2 kappa^2),
  //     B_l = 4n^2 (n^2 - l^2)(1 + (l+1)^2 kappa^2);
  //   G(l-1 -> l-2) = C_l G(l -> l-1) - D_l G(l+1 -> l),
  //     C_l = 4n^2 - 4l^2 + l (2l + 1)(1 + n^2 kappa^2),
  //     D_l = 4n^2 (n^2 - (l+1)^2)(1 + l^2 kappa^2);
  // in normalized form the older term carries sqrt(B_l) (sqrt(D_l)) and
  // the sum is divided by sqrt(B_{l-1}) (sqrt(D_{l-1})).
  const auto b = [&](real l) {
    return 4 * nn * nn * (nn * nn - l * l) * (1 + (l + 1) * (l + 1) * kappa2);
  };
  const auto d = [&](real l) {
    return 4 * nn * nn * (nn * nn - (l + 1) * (l + 1)) * (1 + l * l * kappa2);
  };
  for (int l = n - 1; l >= 2; --l) {
    const real ll = l;
    const real a = 4 * nn * nn - 4 * ll * ll + ll * (2 * ll - 1) * x;
    up[l - 2] = (a * up[l - 1] - std::sqrt(b(ll)) * up[l]) / std::sqrt(b(ll - 1));
  }
  for (int l = n - 2; l >= 2; --l) {
    const real ll = l;
    const real c = 4 * nn * nn - 4 * ll * ll + ll * (2 * ll + 1) * x;
    down[l - 1] =
        (c * down[l] - std::sqrt(d(ll)) * down[l + 1]) / std::sqrt(d(ll - 1));
  }
  // sigma(n l) = pi alpha / 3 (1 + n^2 kappa^2)
  //              [(l + 1) up^2 + l down^2] / (2l + 1)   a0^2.
  std::vector<double> sigma(n);
  const real scale = pi_l * static_cast<real>(alpha_fs) / 3 * x;
  for (int l = 0; l < n; ++l) {
    sigma[l] = static_cast<double>(
        scale * ((l + 1) * up[l] * up[l] + l * down[l] * down[l]) / (2 * l + 1));
  }
  return sigma;
}

double level_cross_section(int n, double kappa2) {
  const std::vector<double> sigma = sublevel_cross_sections(n, kappa2);
  real sum = 0;
  for (int l = 0; l < n; ++l) sum += real(2 * l + 1) * sigma[l];
  return static_cast<double>(sum / (real(n) * n));
}

double ground_state_cross_section(double kappa2) {
  return static_cast<double>(4 * pi * pi * alpha_fs *
                             lyman_oscillator_density(1 + real(kappa2)));
}

double lyman_oscillator_strength(double n) {
  // f n^3 = 2^8/3 n^8 (n-1)^(2n-4) / (n+1)^(2n+4), its logarithm written
  // with log1p so that it holds far up the series.
  const real m = n;
  const real log_fn3 = 8 * std::log(real(2)) - std::log(real(3)) +
                       (2 * m - 4) * std::log1p(-1 / m) -
                       (2 * m + 4) * std::log1p(1 / m);
  return static_cast<double>(std::exp(log_fn3) / (m * m * m));
}

long double lyman_oscillator_density(long double y) {
  if (y < 1) {
    const real m = 1 / std::sqrt(1 - y);
    const real log_fn3 = 8 * std::log(real(2)) - std::log(real(3)) +
                         (2 * m - 4) * std::log1p(-1 / m) -
                         (2 * m + 4) * std::log1p(1 / m);
    return std::exp(log_fn3) / 2;  // f dn/dy, dn/dy = n^3/2
  }
  // (2^7/3) y^-4 exp(-4 arctan(k)/k) / (1 - exp(-2 pi/k)), k^2 = y - 1.
  const real k = std::sqrt(y - 1);
  const real edge = k == 0 ? -4 : -4 * std::atan(k) / k;
  const real resonance = k == 0 ? 1 : -std::expm1(-2 * pi_l / k);
  return 128 / real(3) / (y * y * y * y) * std::exp(edge) / resonance;
}

}  // namespace opacity_physics
