// The model iteration against the grey atmosphere in radiative
// equilibrium: with an opacity independent of frequency, the frequency-
// integrated Planck function follows the Hopf law
//   B(T(tau)) = 3 H (tau + q(tau)),  i.e.  T^4 = 3/4 teff^4 (tau + q(tau)),
// with q the Hopf function.  The temperatures are compared with the
// temperatures whose Planck function, integrated by the model's own
// frequency quadrature, is 3 H (tau + q); that quadrature is within 1e-9
// of sigma T^4 / pi, so the comparison is with the Hopf law itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "grey_atmosphere.h"
#include "support/library_state.h"
#include "varnel7v/numerics/hopf_function.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

class Grey : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  // The Hopf temperature at optical depth tau.
  double hopf_temperature(const grey::Model& model, double tau, double guess) const {
    return grey::temperature_of(model.quadrature,
                                3.0 * grey::target(model) * (tau + q_(tau)), guess);
  }

  // T / T_Hopf - 1 at every depth, at the optical depth of its column mass.
  std::vector<double> deviations(const grey::Model& model) const {
    std::vector<double> dev(rhox.nrhox);
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double tau = model.kappa * rhox.rhox[j];
      dev[j] = temp.t[j] / hopf_temperature(model, tau, temp.t[j]) - 1.0;
    }
    return dev;
  }

  // The largest |flux error| (per cent) of the model as it stands: the
  // integrals of the next iteration, before its correction.
  static double flux_error(const grey::Model& model) {
    grey::integrate(model);
    double worst = 0.0;
    for (int j = 0; j < rhox.nrhox; ++j) {
      worst = std::max(worst, std::abs(flux.flxrad[j] / flux.flux - 1.0) * 100.0);
    }
    return worst;
  }

  static double largest(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
  }

  hopf::HopfFunction q_;
};

TEST_F(Grey, QuadratureIntegratesThePlanckFunction) {
  const grey::Model model;
  // sigma T^4 / pi with the library's constants.
  using namespace varnel7v::constants;
  const double pi = std::numbers::pi;
  const double sigma = 2.0 * std::pow(pi, 5) * std::pow(k_boltzmann, 4) /
                       (15.0 * std::pow(h_planck, 3) * c_light * c_light);
  for (double t : {4000.0, 6000.0, 20000.0}) {
    EXPECT_NEAR(grey::integrated_planck(model.quadrature, t) /
                    (sigma * std::pow(t, 4) / pi),
                1.0, 1e-5) << t;  // the Planck coefficient has 6 digits
  }
}

// From the Eddington law T^4 = 3/4 teff^4 (tau + 2/3), without and with
// half of the opacity as scattering.  Converged means: temperatures within
// 1e-3 of the Hopf law at every depth and the flux within 0.1 per cent of
// the target at every depth.
TEST_F(Grey, ConvergesFromTheEddingtonLawToTheHopfLaw) {
  struct Case {
    double albedo;
    int iterations;  // corrections until converged
  };
  std::vector<double> converged_dev[2];
  int k = 0;
  for (const Case c : {Case{0.0, 4}, Case{0.5, 6}}) {
    SCOPED_TRACE(c.albedo);
    test_support::reset_library_state();
    grey::Model model;
    model.albedo = c.albedo;
    grey::start(model, grey::standard_depths(),
                [&](double tau) { return grey::eddington(model.teff, tau); });
    int converged_after = 0;
    for (int it = 1; it <= 15; ++it) {
      grey::iterate(model, it);
      const double dev = largest(deviations(model));
      const double err = flux_error(model);
      if (converged_after == 0 && dev < 1e-3 && err < 0.1) converged_after = it;
    }
    EXPECT_EQ(converged_after, c.iterations);
    const std::vector<double> dev = deviations(model);
    EXPECT_LT(largest(dev), 6e-4);
    EXPECT_LT(flux_error(model), 0.05);
    // Above optical depth 20, where the transfer solution is exact to a
    // few 1e-5, the Hopf law holds to 2e-4 after 15 iterations.
    for (int j = 0; j < rhox.nrhox; ++j) {
      if (model.kappa * rhox.rhox[j] < 20.0) {
        EXPECT_LT(std::abs(dev[j]), 2e-4) << j;
      }
    }
    converged_dev[k++] = dev;
  }
  // Scattering leaves the temperatures as they are.
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_NEAR(converged_dev[0][j], converged_dev[1][j], 2.5e-4) << j;
  }
}

// On the Hopf law itself one correction changes little: nothing above
// optical depth 20.  Below it the transfer solver's flux, which there
// comes from the diffusion approximation frequency by frequency, is 0.25
// per cent low on the exact structure, and the correction answers that.
TEST_F(Grey, StartedOnTheHopfLawOneCorrectionMovesLittle) {
  for (double albedo : {0.0, 0.5}) {
    SCOPED_TRACE(albedo);
    test_support::reset_library_state();
    grey::Model model;
    model.albedo = albedo;
    const std::vector<double> tau = grey::standard_depths();
    grey::start(model, tau, [&](double t) { return hopf_temperature(model, t, model.teff); });
    const std::vector<double> before(temp.t.begin(), temp.t.begin() + rhox.nrhox);
    grey::iterate(model, 1);
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double change = std::abs(temp.t[j] / before[j] - 1.0);
      EXPECT_LT(change, tau[j] < 20.0 ? 3e-5 : 5e-4) << j;
      if (tau[j] < 20.0) {
        EXPECT_LT(std::abs(flux.flxerr[j]), 3e-3) << j;  // per cent
      }
    }
  }
}

}  // namespace
