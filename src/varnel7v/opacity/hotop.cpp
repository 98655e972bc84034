#include "varnel7v/opacity/hotop.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/hot_edges.h"

namespace varnel7v {

double hot_free_free(std::span<const double, hot_charges> gaunt,
                     std::span<const double, hot_charges> charge_sums,
                     double nu, double xne, double t) {
  double free = 0.0;
  for (int iz = 0; iz < hot_charges; ++iz) free += gaunt[iz] * charge_sums[iz];
  return free * 3.6919e8 / common::ipow(nu, 3) * xne / std::sqrt(t);
}

void hot_add_edges(std::span<const std::array<double, 7>> rows, double nu,
                   std::span<const depth_array, hot_stages> xnfp,
                   const depth_array& tkev, int nrhox, depth_array& ahot) {
  for (const std::array<double, 7>& row : rows) {
    if (!(nu >= row[hot_freq0])) continue;
    const double r = row[hot_freq0] / nu;
    const int k = static_cast<int>(row[hot_twice_power]);
    const double alpha = row[hot_alpha];
    const double xsect =
        row[hot_xsect] * (alpha + r - alpha * r) * std::sqrt(common::ipow(r, k));
    const depth_array& n = xnfp[static_cast<int>(row[hot_id]) - 1];
    const double g = row[hot_g];
    const double e = row[hot_energy];
    for (int j = 0; j < nrhox; ++j) {
      const double xx = xsect * n[j] * g;
      if (xx > ahot[j] / 100.0) ahot[j] += xx * std::exp(-e / tkev[j]);
    }
  }
}

// Not built yet: waits for the population front end and the free-free
// Gaunt factors.
void hotop() {}

}  // namespace varnel7v
