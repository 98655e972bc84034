/*
 * Reads one element and stage's tabulated ground-state photoionization cross-section from a text
 * file, then fits it by least squares in ln sigma. read_verner collects the data lines of the
 * block whose header matches z and stage. fit_seaton turns the points near the threshold into ln r
 * and ln sigma pairs. It then searches each half-integer s with a grid and a golden-section
 * refinement in ln alpha. For every trial, cost solves ln sigma_T as the mean residual.
 */
#include "seaton_fit.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ion_edges {
namespace {

// Sum of squared residuals of ln sigma for given alpha and s, with
// ln sigma_T at its best value (the mean residual).
double cost(const std::vector<double>& lnr, const std::vector<double>& lns,
            double alpha, double s, double& ln_sigma_t) {
  double mean = 0.0;
  std::vector<double> res(lnr.size());
  for (std::size_t i = 0; i < lnr.size(); ++i) {
    const double r = std::exp(lnr[i]);
    // lnr[i] is ln(nu0 / nu), so r is recovered by exp. The residual drops the model's alpha and s
    // parts, leaving only ln sigma_T to fit.
    res[i] = lns[i] - std::log(alpha + (1.0 - alpha) * r) - s * lnr[i];
    mean += res[i];
  }
  mean /= static_cast<double>(res.size());
  double sum = 0.0;
  for (double x : res) sum += (x - mean) * (x - mean);
  ln_sigma_t = mean;
  return sum;
}

}  // namespace

CrossSection read_verner(const std::string& data_dir, int z, int stage) {
  const std::string path = data_dir +
      "/opacity/hot_ion_edges/verner1996_CNO_Ne_ground_states_FALLBACK.dat";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  CrossSection c;
  bool inside = false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string tag;
    f >> tag;
    // A header line carries z, stage, two unread integers, the threshold and a count. Each header
    // switches inside on or off, so data lines of other blocks are skipped.
    if (tag == "PhotVfkyS") {
      int bz, bs, a, b, n;
      double thr;
      f >> bz >> bs >> a >> b >> thr >> n;
      inside = bz == z && bs == stage;
      if (inside) c.threshold_ev = thr;
    } else if (tag == "PhotVfky" && inside) {
      double e, s;
      f >> e >> s;
      c.energy_ev.push_back(e);
      c.sigma.push_back(s);
    }
  }
  // An empty result means no header matched or the matching block had no data lines.
  if (c.energy_ev.empty())
    throw std::runtime_error("no cross-section of Z " + std::to_string(z) +
                             " stage " + std::to_string(stage) + " in " + path);
  return c;
}

SeatonFit fit_seaton(const CrossSection& c, double span) {
  std::vector<double> lnr, lns;
  for (std::size_t i = 0; i < c.energy_ev.size(); ++i) {
    // Energies are taken in file order and the first point beyond span times the threshold ends
    // the selection. For example, a threshold of 13.6 eV and span 3 keep points up to 40.8 eV.
    if (c.energy_ev[i] > span * c.threshold_ev) break;
    lnr.push_back(std::log(c.threshold_ev / c.energy_ev[i]));
    lns.push_back(std::log(c.sigma[i]));
  }
  if (lnr.size() < 4) throw std::runtime_error("too few points to fit");
  SeatonFit best;
  double best_cost = INFINITY;
  // twice_s 1..10 gives s = 0.5, 1.0, ..., 5.0.
  for (int twice_s = 1; twice_s <= 10; ++twice_s) {
    const double s = 0.5 * twice_s;
    // alpha on a logarithmic grid from 0.01 to 30, then golden-section
    // refinement in ln alpha around the best grid point.
    const int steps = 3000;
    const double lo = std::log(0.01), hi = std::log(30.0);
    double ln_sigma = 0.0;
    int at = 0;
    double c_at = INFINITY;
    for (int k = 0; k <= steps; ++k) {
      const double v = cost(lnr, lns, std::exp(lo + (hi - lo) * k / steps), s, ln_sigma);
      if (v < c_at) {
        c_at = v;
        at = k;
      }
    }
    // The bracket is one grid step either side of the best grid point, clamped at the grid's ends.
    double a = lo + (hi - lo) * std::max(at - 1, 0) / steps;
    double b = lo + (hi - lo) * std::min(at + 1, steps) / steps;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    // 100 golden-section steps shrink the bracket by 0.618^100, far below any useful precision.
    for (int k = 0; k < 100; ++k) {
      const double x1 = b - g * (b - a), x2 = a + g * (b - a);
      if (cost(lnr, lns, std::exp(x1), s, ln_sigma) <
          cost(lnr, lns, std::exp(x2), s, ln_sigma))
        b = x2;
      else
        a = x1;
    }
    const double alpha = std::exp(0.5 * (a + b));
    // Cost is evaluated again at the chosen alpha because the calls in the loop left ln_sigma at a
    // different trial point.
    const double v = cost(lnr, lns, alpha, s, ln_sigma);
    if (v < best_cost) {
      best_cost = v;
      best.alpha = alpha;
      best.twice_s = twice_s;
      best.sigma_t = std::exp(ln_sigma);
      // The fit's rms is the root mean square of the ln sigma residuals over the fitted points.
      best.rms = std::sqrt(v / static_cast<double>(lnr.size()));
    }
  }
  return best;
}

}  // namespace ion_edges
