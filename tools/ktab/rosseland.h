// Frequency quadrature of the Rosseland mean.
#pragma once

#include <vector>

namespace ktab_gen {

// Frequencies and normalized weights for 1 / kappa_R = sum w_i / kappa_i at
// temperature t: the Rosseland weight dB_nu/dT d nu, which is proportional
// to u^4 e^u / (e^u - 1)^2 du with u = h nu / kT, integrated by the trapezoidal
// rule on points equally spaced in ln u from u = 1e-3 to u = 60 (the weight
// outside is below 1e-10 of the whole).  Spacing 3.7e-4 in ln u, fine enough
// that the absorption edges cost less than 1e-3 in the mean.
struct RosselandGrid {
  explicit RosselandGrid(double t);
  std::vector<double> nu;      // Hz
  std::vector<double> weight;  // sum = 1
};

}  // namespace ktab_gen
