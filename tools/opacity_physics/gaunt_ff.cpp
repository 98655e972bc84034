/*
 * Loads the free-free Gaunt table as one flat vector of 81 x 146 values with the gamma^2 index
 * fastest. It interpolates on the 0.2 dex grid in log10 gamma^2 and log10 u. operator() is
 * bilinear and clamps to the edges; cubic uses 4-point Lagrange weights per axis and throws
 * outside the table.
 */
#include "opacity_physics/gaunt_ff.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace opacity_physics {
namespace {

constexpr int n_gamma = 81, n_u = 146;
constexpr double log_gamma0 = -6.0, log_u0 = -16.0, step = 0.2;

}  // namespace

FreeFreeGaunt::FreeFreeGaunt(const std::string& data_dir) {
  const std::string path =
      data_dir + "/opacity/gaunt_ff_vanhoof2014/gauntff_vanhoof2014_nr.dat";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  // Values are read whitespace-separated regardless of line breaks, and reading stops once 81 *
  // 146 are in. Fewer values throw.
  while (g_.size() < static_cast<std::size_t>(n_gamma * n_u) &&
         std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double v;
    while (fields >> v) g_.push_back(v);
  }
  if (g_.size() != static_cast<std::size_t>(n_gamma * n_u))
    throw std::runtime_error("short Gaunt-factor table in " + path);
}

double FreeFreeGaunt::operator()(double gamma2, double u) const {
  const auto locate = [](double x, int n, int& i) {
    x = std::clamp(x, 0.0, static_cast<double>(n - 1));
    // The index is capped at n - 2 so that i + 1 stays in the table. Example: log10 gamma^2 = -5.9
    // gives x = 0.5, i = 0, weight 0.5.
    i = std::min(static_cast<int>(x), n - 2);
    return x - i;
  };
  int ig, iu;
  const double p = locate((std::log10(gamma2) - log_gamma0) / step, n_gamma, ig);
  const double q = locate((std::log10(u) - log_u0) / step, n_u, iu);
  const auto at = [&](int a, int b) { return g_[b * n_gamma + a]; };
  return (1 - q) * ((1 - p) * at(ig, iu) + p * at(ig + 1, iu)) +
         q * ((1 - p) * at(ig, iu + 1) + p * at(ig + 1, iu + 1));
}

double FreeFreeGaunt::cubic(double log_gamma2, double log_u) const {
  // The four points around x, the first held inside the table.
  const auto stencil = [](double x, int n, int& first, double w[4]) {
    // The start is clamped to 0..n-4 so all four nodes exist, and near an edge the stencil is
    // off-centre. Example: x = 0.3 gives floor - 1 = -1, clamped to 0.
    first = std::clamp(static_cast<int>(std::floor(x)) - 1, 0, n - 4);
    for (int i = 0; i < 4; ++i) {
      w[i] = 1.0;
      for (int k = 0; k < 4; ++k)
        if (k != i) w[i] *= (x - (first + k)) / static_cast<double>(i - k);
    }
  };
  const double xg = (log_gamma2 - log_gamma0) / step;
  const double xu = (log_u - log_u0) / step;
  if (xg < 0 || xg > n_gamma - 1 || xu < 0 || xu > n_u - 1)
    throw std::out_of_range("Gaunt factor asked for outside its table");
  int ig, iu;
  double wg[4], wu[4];
  stencil(xg, n_gamma, ig, wg);
  stencil(xu, n_u, iu, wu);
  double sum = 0.0;
  for (int b = 0; b < 4; ++b)
    for (int a = 0; a < 4; ++a)
      sum += wu[b] * wg[a] * g_[(iu + b) * n_gamma + ig + a];
  return sum;
}

}  // namespace opacity_physics
