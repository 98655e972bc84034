// Models for the tests of the opacity sources: layers with temperatures,
// densities and populations set directly (ideal gas in LTE, Saha ionization
// of hydrogen and helium), as the model iteration would leave them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "support/library_state.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace opacity_test {

using namespace varnel7v;

// Temperature t at depth j (0-based) with the derived members, as the deck
// reader forms them.
inline void set_temperature(int j, double t) {
  temp.t[j] = t;
  temp.tk[j] = constants::k_boltzmann * t;
  temp.tkev[j] = constants::k_boltzmann_ev * t;
  temp.hkt[j] = constants::h_planck / temp.tk[j];
  temp.hckt[j] = temp.hkt[j] * constants::c_light;
  temp.tlog[j] = std::log(t);
}

// (2 pi m k T / h^2)^(3/2) exp(-chi / kT) / xne: the Saha ratio of two
// stages whose partition functions are 1.
inline double saha_ratio(double t, double chi_ev, double xne) {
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

// A layer of hydrogen and helium nuclei (densities nh and nhe, cm-3) with
// the electron density xne, in LTE; rho from the nuclei (amu 1.008 and
// 4.0026).
inline void set_layer(int j, double t, double nh, double nhe, double xne) {
  set_temperature(j, t);
  state.xne[j] = xne;
  state.rho[j] = (1.008 * nh + 4.0026 * nhe) * constants::amu;
  state.xnatom[j] = nh + nhe;
  state.p[j] = (nh + nhe + xne) * temp.tk[j];
  set_lte_populations(j, nh, nhe);
}

// nrhox layers from 4000 K to 40000 K at a roughly photospheric density,
// with the column mass rising by a factor 1.5 per depth; a new temperature
// structure (itemp raised).
inline void set_model(int nrhox) {
  rhox.nrhox = nrhox;
  for (int j = 0; j < nrhox; ++j) {
    const double f = nrhox > 1 ? static_cast<double>(j) / (nrhox - 1) : 0.0;
    const double t = 4000.0 * std::pow(10.0, f);
    rhox.rhox[j] = 1e-3 * std::pow(1.5, j);
    const double nh = 1e17 * std::pow(10.0, f);
    set_layer(j, t, nh, 0.085 * nh, 1e-4 * nh + 0.5 * nh * f);
  }
  temp.itemp += 1;
}

class OpacityTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }
};

}  // namespace opacity_test
