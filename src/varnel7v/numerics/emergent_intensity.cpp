#include "varnel7v/numerics/emergent_intensity.h"

#include <array>
#include <cmath>
#include <string>

#include "common/units.h"
#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/parcoe.h"
#include "varnel7v/records/limits.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace varnel7v::detail {
namespace {

using DepthArray = std::array<double, max_depth>;

// Fit of the source function: S = a + b t + c t^2 on each interval, and
// from it ctwo = S'' = 2c, b2ct = S' at the top of the interval, b2ct1 = S'
// at its bottom.
DepthArray a, b, c, ctwo, b2ct, b2ct1;

void fit_source(std::span<const double> s, std::span<const double> tau,
                int n) {
  parcoe(s, tau, a, b, c, n);
  for (int j = 0; j < n; ++j) {
    ctwo[j] = 2.0 * c[j];
    b2ct[j] = b[j] + ctwo[j] * tau[j];
  }
  for (int j = 0; j + 1 < n; ++j) b2ct1[j] = b[j] + ctwo[j] * tau[j + 1];
}

// The directions must fit the record and point outward.
void check_directions() {
  if (mus.nmu > max_mu) {
    common::error_stop("trasol: " + std::to_string(mus.nmu) +
                       " directions exceed the limit of " +
                       std::to_string(max_mu));
  }
  for (int mu = 0; mu < mus.nmu; ++mu) {
    if (!(mus.angle[mu] > 0.0)) {
      common::error_stop("trasol: direction cosine " +
                         std::to_string(mus.angle[mu]) + " of direction " +
                         std::to_string(mu + 1) + " is not positive");
    }
  }
}

// exp(-xtau8(j)/mu) for the directions it was last filled for; entries
// with an exponent beyond 300 are 0 and end the sum of their direction.
// Filled again whenever the directions or their number change.
std::array<std::array<double, nxtau>, max_mu> extau{};
std::array<double, max_mu> extau_angle{};
int extau_nmu = 0;

void fill_extau() {
  bool same = mus.nmu == extau_nmu;
  for (int mu = 0; same && mu < mus.nmu; ++mu) {
    same = mus.angle[mu] == extau_angle[mu];
  }
  if (same) return;
  for (int mu = 0; mu < mus.nmu; ++mu) {
    for (int j = 0; j < nxtau; ++j) {
      const double t = xtau8[j] / mus.angle[mu];
      extau[mu][j] = t < 300.0 ? std::exp(-t) : 0.0;
    }
    extau_angle[mu] = mus.angle[mu];
  }
  extau_nmu = mus.nmu;
}

}  // namespace

void fixed_grid_intensities(std::span<const double> xs8) {
  check_directions();
  fit_source(xs8, xtau8, nxtau);
  fill_extau();
  for (int mu = 0; mu < mus.nmu; ++mu) {
    const double am = mus.angle[mu];
    const std::array<double, nxtau>& e = extau[mu];
    double sum = 0.0;
    bool to_bottom = true;
    for (int j = 0; j + 1 < nxtau; ++j) {
      if (e[j] == 0.0) {
        to_bottom = false;
        break;
      }
      sum = sum + e[j] * (xs8[j] + (b2ct[j] + ctwo[j] * am) * am) -
            e[j + 1] * (xs8[j + 1] + (b2ct1[j] + ctwo[j] * am) * am);
    }
    if (to_bottom) {
      const int last = nxtau - 1;
      sum = sum + e[last] * (xs8[last] + (b2ct[last] + ctwo[last] * am) * am);
    }
    mus.surfi[mu] = sum;
  }
}

void model_grid_intensities() {
  check_directions();
  const int n = rhox.nrhox;
  const std::array<double, max_depth>& snu = taushj.snu;
  const std::array<double, max_depth>& taunu = taushj.taunu;
  fit_source(snu, taunu, n);
  for (int mu = 0; mu < mus.nmu; ++mu) {
    const double am = mus.angle[mu];
    // The first interval is weighted from exp(0), not exp(-taunu(1)/mu):
    // the layer above the first depth counts with the first depth's values.
    double old = 1.0;
    double next = 0.0;
    double sum = 0.0;
    bool to_bottom = true;
    for (int j = 0; j + 1 < n; ++j) {
      const double t = taunu[j + 1] / am;
      next = std::exp(-t);
      const double d = t - taunu[j] / am;
      if (d > 0.03) {
        sum = sum + old * (snu[j] + (b2ct[j] + ctwo[j] * am) * am) -
              next * (snu[j + 1] + (b2ct1[j] + ctwo[j] * am) * am);
        if (t >= 300.0) {
          to_bottom = false;
          break;
        }
      } else {
        // The same integral as a series in the step d, exact through d^9,
        // with the factor exp(-taunu(j+1)/mu) taken out.
        const double dd =
            d <= 0.001
                ? 1.0
                : 1.0 + d / 5.0 *
                            (1.0 + d / 6.0 *
                                       (1.0 + d / 7.0 *
                                                  (1.0 + d / 8.0 * (1.0 + d / 9.0))));
        const double p = snu[j] + (b2ct[j] + ctwo[j] * am) * am;
        sum = sum + next * d *
                        (snu[j] + (d / 2.0) * (snu[j] + am * b2ct[j] +
                                               (d / 3.0) * p * (1.0 + (d / 4.0) * dd)));
      }
      old = next;
    }
    if (to_bottom) {
      const int last = n - 1;
      sum = sum + next * (snu[last] + (b2ct[last] + ctwo[last] * am) * am);
    }
    mus.surfi[mu] = sum;
  }
}

}  // namespace varnel7v::detail
