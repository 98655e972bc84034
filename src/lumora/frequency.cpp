#include "lumora/frequency.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/records/constants.h"

namespace lumora {

void set_frequency(double wave, const std::array<double, varnel7v::max_depth>& hkt,
                   int n, Thermal& thermal, const PointColumns& point) {
  using namespace varnel7v::constants;
  const double freq = c_light_nm / wave;
  const double freq15 = freq / 1e15;
  // 2h/c^2 nu^3 in units of 1e45 Hz^3; the products and the quotient are
  // taken from left to right.
  const double coefficient = planck_coefficient * common::ipow(freq15, 3);
  for (int j = 0; j < n; ++j) {
    thermal.ehvkt[j] = std::exp(-freq * hkt[j]);
    thermal.stim[j] = 1.0 - thermal.ehvkt[j];
    thermal.bnu[j] = coefficient * thermal.ehvkt[j] / thermal.stim[j];
    const std::ptrdiff_t at = j * point.stride;
    point.aline[at] = 0.0;
    point.sigmal[at] = 0.0;
    point.sline[at] = thermal.bnu[j];
    point.scont[at] = thermal.bnu[j];
  }
}

}  // namespace lumora
