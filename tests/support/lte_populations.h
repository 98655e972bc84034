// Populations of hydrogen and helium in LTE for one depth of a model, set
// directly into the population records as the model iteration would leave
// them (Saha ionization with the partition functions H I 2, H II 1, He I 1,
// He II 2, He III 1): for the tests and benchmarks of the opacity sources.
// Header-only; uses the records alone.
#pragma once

#include <cmath>

#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace test_support {

// (2 pi m k T / h^2)^(3/2) exp(-chi / kT) / xne: the Saha ratio of two
// stages whose partition functions are 1.
inline double saha_ratio(double t, double chi_ev, double xne) {
  using namespace varnel7v;
  const double kt = constants::k_boltzmann * t;
  return std::pow(2.0 * 3.141592653589793 * 9.1093837e-28 * kt /
                      (constants::h_planck * constants::h_planck),
                  1.5) *
         std::exp(-chi_ev / (constants::k_boltzmann_ev * t)) / xne;
}

// nh hydrogen and nhe helium nuclei (cm-3) at depth j (0-based), at the
// temperature temp.t[j] and electron density state.xne[j]: xnfh, xnfph,
// xnfhe, xnfphe.
inline void set_lte_populations(int j, double nh, double nhe) {
  using namespace varnel7v;
  const double t = temp.t[j], xne = state.xne[j];
  const double h = saha_ratio(t, 13.598, xne) * 2.0 * 1.0 / 2.0;  // H II / H I
  const double h0 = nh / (1.0 + h);
  bhyd.xnfh[j] = h0;
  bhyd.xnfph[0][j] = h0 / 2.0;
  bhyd.xnfph[1][j] = nh - h0;
  const double r1 = saha_ratio(t, 24.587, xne) * 2.0 * 2.0 / 1.0;  // He II / He I
  const double r2 = saha_ratio(t, 54.418, xne) * 2.0 * 1.0 / 2.0;  // He III / He II
  const double he1 = nhe / (1.0 + r1 + r1 * r2);
  bhe.xnfhe[0][j] = he1;
  bhe.xnfhe[1][j] = he1 * r1;
  bhe.xnfphe[0][j] = he1;
  bhe.xnfphe[1][j] = he1 * r1 / 2.0;
  bhe.xnfphe[2][j] = he1 * r1 * r2;
}

}  // namespace test_support
