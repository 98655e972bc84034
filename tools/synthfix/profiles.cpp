#include "profiles.h"

#include <algorithm>
#include <cmath>

namespace synthfix {

namespace {

constexpr double sqrt_pi = 1.7724538509055160273;

}  // namespace

// H(a, v) = (1/sqrt(pi)) Int_0^inf exp(-a t - t^2/4) cos(v t) dt, the
// Fourier form of the Voigt function, integrated by Simpson's rule: the
// integrand is smooth and dies off by t = 13 (or 40/a), so a step of a
// small fraction of the cosine's period is enough.  Far out in the wings,
// where the Gaussian core has vanished, the asymptotic series
// a / (sqrt(pi) v^2) (1 + 3 / (2 v^2)) of the Lorentz wing takes over.
double voigt_h(double a, double v) {
  v = std::fabs(v);
  if (a == 0.0) return std::exp(-v * v);
  if (v > std::max(25.0, 20.0 * a)) {
    const double z2 = v * v + a * a;
    return a / (sqrt_pi * z2) * (1.0 + 1.5 / z2);
  }
  const double t_end = std::min(13.0, 40.0 / a);
  const double step = std::min(0.02, 0.1 / std::max(v, 1.0));
  int n = static_cast<int>(std::ceil(t_end / step));
  if (n % 2 != 0) ++n;
  const double h = t_end / n;
  auto f = [&](double t) { return std::exp(-a * t - 0.25 * t * t) * std::cos(v * t); };
  double sum = f(0.0) + f(t_end);
  for (int i = 1; i < n; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * f(i * h);
  return sum * h / 3.0 / sqrt_pi;
}

void set_peak(Line& line) {
  line.peak = line.profile == Profile::voigt ? voigt_h(line.damping, 0.0) : 1.0;
}

double profile_at(const Line& line, double wave) {
  const double v = (wave - line.wlvac) / line.width;
  if (line.profile == Profile::gauss) return std::exp(-v * v);
  return voigt_h(line.damping, v) / line.peak;
}

}  // namespace synthfix
