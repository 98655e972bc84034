#include "rosseland.h"

#include <cmath>

#include "constants.h"

namespace ktab_gen {

RosselandGrid::RosselandGrid(double t) {
  constexpr int points = 30000;
  constexpr double u_min = 1e-3, u_max = 60.0;
  const double step = std::log(u_max / u_min) / (points - 1);
  double total = 0.0;
  for (int i = 0; i < points; ++i) {
    const double u = u_min * std::exp(step * i);
    // dB/dT d nu is proportional to u^4 e^u / (e^u - 1)^2 du
    // = u^5 e^u / (e^u - 1)^2 d ln u.
    const double em1 = std::expm1(u);
    double w = std::pow(u, 5) * (em1 + 1.0) / (em1 * em1) * step;
    if (i == 0 || i == points - 1) w *= 0.5;
    nu.push_back(u * k_boltzmann * t / h_planck);
    weight.push_back(w);
    total += w;
  }
  for (double& w : weight) w /= total;
}

}  // namespace ktab_gen
