// The hydrogen bound-free opacity of hop at 9000 K against the exact sum
// over the levels, each with its exact hydrogenic cross-section, to high n.
#include <gtest/gtest.h>

#include <cmath>

#include "opacity_physics/hydrogenic.h"
#include "support/hydrogen_atom.h"
#include "support/library_state.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
namespace exact = test_support::hydrogen;

constexpr double ionization_cm = 109678.764;  // hydrogen, reduced mass
constexpr int highest = 400;

// sum_n 2 n^2 sigma_n(nu) exp(-E_n hc/kT) (1 - exp(-h nu/kT)) over the levels
// whose edge nu reaches, per atom over the partition function (cm2); the
// levels above `highest` by Kramers' law.
double exact_sum(double nu, double hckt, double stim) {
  const double waveno = nu / constants::c_light;
  const double area = exact::bohr_cm * exact::bohr_cm * (1 + exact::electron_proton) *
                      (1 + exact::electron_proton);
  double sum = 0.0;
  for (int n = 1; n <= highest; ++n) {
    const double edge = ionization_cm / (static_cast<double>(n) * n);
    if (waveno < edge) continue;
    const double kappa2 = waveno / ionization_cm - 1.0 / (static_cast<double>(n) * n);
    const double sigma = opacity_physics::level_cross_section(n, kappa2) * area;
    sum += 2.0 * n * n * sigma * std::exp(-(ionization_cm - edge) * hckt);
  }
  const double n_top = highest + 0.5;
  sum += constants::kramers_constant / (nu * nu * nu) / (ionization_cm * hckt) *
         (std::exp(-(ionization_cm - ionization_cm / (n_top * n_top)) * hckt) -
          std::exp(-ionization_cm * hckt));
  return sum * stim;
}

class HopExactSum : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    rhox.nrhox = 1;
    const double t = 9000.0;
    temp.t[0] = t;
    temp.tlog[0] = std::log(t);
    temp.tk[0] = constants::k_boltzmann * t;
    temp.tkev[0] = constants::k_boltzmann_ev * t;
    temp.hkt[0] = constants::h_planck / temp.tk[0];
    temp.hckt[0] = temp.hkt[0] * constants::c_light;
    temp.itemp = 1;
    state.rho[0] = 1.0;
    state.xne[0] = 1e14;
    bhyd.xnfph[0][0] = 1.0;  // per atom over the partition function
    bhyd.xnfph[1][0] = 0.0;  // no protons: no free-free
  }
};

// From the Lyman to the Brackett continuum.  Further into the infrared the
// levels above 15, which hop takes as Kramers' continuum (Gaunt factor 1,
// where the exact one is 1.02 to 1.06), carry more of the sum: hop falls
// short by 0.65 % at 2270 nm, 1.0 % at 3000 nm and 2.0 % at 5000 nm.
TEST_F(HopExactSum, BoundFreeWithinHalfAPerCentFromTheLymanToTheBrackettContinuum) {
  for (double nm : {50.0, 91.0, 200.0, 364.0, 500.0, 820.0, 1450.0}) {
    set_frequency_point(constants::c_light_nm / nm);
    hop();
    const double expected = exact_sum(freq.freq, temp.hckt[0], freq.stim[0]);
    EXPECT_NEAR(bhyd.ahyd[0] / expected, 1.0, 5e-3) << nm << " nm";
  }
}

// The levels of the table (1 to 15) alone, seen through xkarsas: within
// 0.2 % of their exact cross-sections (the interpolation between the
// table's points), also at the wavelengths where the sum as a whole is not.
TEST_F(HopExactSum, TabulatedLevelsMatchTheirExactCrossSections) {
  const double area = exact::bohr_cm * exact::bohr_cm * (1 + exact::electron_proton) *
                      (1 + exact::electron_proton);
  for (double nm : {30.0, 364.0, 1450.0, 5000.0, 20000.0}) {
    const double nu = constants::c_light_nm / nm, waveno = nu / constants::c_light;
    for (int n = 1; n <= 15; ++n) {
      const double kappa2 = waveno / ionization_cm - 1.0 / (n * n);
      if (kappa2 < 0) continue;
      EXPECT_NEAR(xkarsas(nu, 1.0, n, n) / (opacity_physics::level_cross_section(n, kappa2) * area),
                  1.0, 2e-3)
          << "n " << n << " at " << nm << " nm";
    }
  }
}

}  // namespace
