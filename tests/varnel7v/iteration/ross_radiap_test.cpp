// The Rosseland mean against opacities whose mean is known in closed form,
// and the radiation pressure of the grey atmosphere against its exact
// moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "grey_atmosphere.h"
#include "support/library_state.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/numerics/hopf_function.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using constants::h_planck;
using constants::k_boltzmann;
constexpr double pi = std::numbers::pi;

double relative(double got, double want) { return std::abs(got / want - 1.0); }

// The model's depths for the Rosseland tests.
const std::vector<double> temperatures = {4000.0, 6000.0, 9000.0, 16000.0};
const std::vector<double> column_masses = {1e-3, 1e-2, 0.1, 1.0};

// The integral of dB/dT over frequency is (4 sigma / pi) T^3 in exact
// arithmetic; ross takes it as 7.218892278615385e-05 T^3 while the Planck
// function it sums is planck_coefficient (nu/1e15)^3 / (exp(x) - 1), whose
// exact integral is planck_coefficient 1e-45 (k/h)^4 T^3 4 pi^4/15.  Their
// ratio is the factor by which the mean of the library's constants differs
// from the exact mean.
double constants_factor() {
  const double exact = constants::planck_coefficient * 1e-45 *
                       std::pow(k_boltzmann / h_planck, 4) * 4.0 *
                       std::pow(pi, 4) / 15.0;
  return 7.218892278615385e-05 / exact;
}

// int_0^x0 x^4 e^x / (e^x - 1)^2 dx, by parts and the series of the
// incomplete integral of x^3 / (e^x - 1).
double rosseland_weight_below(double x0) {
  double tail = 0.0;
  for (int k = 1; k < 400; ++k) {
    const double kk = k;
    tail += std::exp(-kk * x0) *
            (x0 * x0 * x0 / kk + 3.0 * x0 * x0 / (kk * kk) + 6.0 * x0 / (kk * kk * kk) +
             6.0 / (kk * kk * kk * kk));
  }
  return -std::pow(x0, 4) / std::expm1(x0) + 4.0 * (std::pow(pi, 4) / 15.0 - tail);
}

class Rosseland : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    rhox.nrhox = static_cast<int>(temperatures.size());
    for (int j = 0; j < rhox.nrhox; ++j) {
      rhox.rhox[j] = column_masses[j];
      temp.t[j] = temperatures[j];
    }
    derive_temperature_arrays();
  }

  // One frequency point: the frequency record and the opacity kappa(nu, T).
  static void add(double nu, double weight,
                  const std::function<double(double, double)>& kappa) {
    freq.freq = nu;
    for (int j = 0; j < rhox.nrhox; ++j) {
      freq.ehvkt[j] = std::exp(-nu * temp.hkt[j]);
      freq.stim[j] = 1.0 - freq.ehvkt[j];
      freq.bnu[j] = grey::planck(nu, temp.t[j]);
      abtot.abtot[j] = kappa(nu, temp.t[j]);
    }
    ross(2, weight);
  }

  // Simpson's rule in ln nu from lo to hi (count odd).
  static void add_simpson(double lo, double hi, int count,
                          const std::function<double(double, double)>& kappa) {
    const double step = std::log(hi / lo) / (count - 1);
    for (int i = 0; i < count; ++i) {
      const double nu = lo * std::exp(step * i);
      const double w = (i == 0 || i == count - 1) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
      add(nu, nu * step * w / 3.0, kappa);
    }
  }
};

TEST_F(Rosseland, MeansOfOpacitiesWithClosedForms) {
  const double factor = constants_factor();
  EXPECT_NEAR(factor, 1.0, 2e-5);  // six-digit constants
  const double zeta4 = std::pow(pi, 4) / 90.0;
  const double zeta5 = 1.0369277551433699;
  struct Case {
    const char* name;
    std::function<double(double, double)> kappa;
    double mean;  // at every depth
  };
  const Case cases[] = {
      {"constant", [](double, double) { return 0.37; }, 0.37},
      // kappa = c0 kT / (h nu): 1/kappa_R = <x> / c0 with the weight
      // x^4 e^x / (e^x - 1)^2, <x> = 5! zeta(5) / (4! zeta(4)).
      {"kT/h nu",
       [](double nu, double t) { return 2.5 * k_boltzmann * t / (h_planck * nu); },
       2.5 * zeta4 / (5.0 * zeta5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ross(1, 0.0);
    add_simpson(1e10, 2e17, 1201, c.kappa);
    ross(3, 0.0);
    for (int j = 0; j < rhox.nrhox; ++j) {
      EXPECT_LT(relative(abross.abross[j], c.mean * factor), 1e-9) << j;
    }
  }
}

TEST_F(Rosseland, MeanOfAStepOpacityAndTheSurfacePoint) {
  // kappa1 below nu0, kappa2 above; each side integrated to its end at nu0.
  const double nu0 = 1e15, kappa1 = 0.2, kappa2 = 30.0;
  auto step = [&](double below) {
    return [=](double, double) { return below ? kappa1 : kappa2; };
  };
  ross(7, 0.0);  // any mode other than 2 or 3 clears
  add_simpson(1e10, nu0, 1201, step(true));
  add_simpson(nu0, 2e17, 1201, step(false));
  ross(3, 0.0);
  std::vector<double> exact(rhox.nrhox);
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double x0 = h_planck * nu0 / (k_boltzmann * temperatures[j]);
    const double below = rosseland_weight_below(x0);
    const double all = 4.0 * std::pow(pi, 4) / 15.0;
    exact[j] = all / (below / kappa1 + (all - below) / kappa2) * constants_factor();
  }
  // The top point takes the second point's mean.
  EXPECT_EQ(abross.abross[0], abross.abross[1]);
  for (int j = 1; j < rhox.nrhox; ++j) {
    EXPECT_LT(relative(abross.abross[j], exact[j]), 1e-8) << j;
  }
  // The Rosseland depth: 0 at the top point, then the column mass above
  // the top point at the top point's mean plus the integral below it.
  EXPECT_EQ(abross.tauros[0], 0.0);
  EXPECT_GT(abross.tauros[1], abross.abross[0] * rhox.rhox[1]);
  EXPECT_LT(abross.tauros[1], abross.abross[2] * rhox.rhox[1]);
}

TEST_F(Rosseland, ConstantMeanGivesTheLinearDepthScale) {
  ross(1, 0.0);
  add_simpson(1e10, 2e17, 601, [](double, double) { return 2.0; });
  ross(3, 0.0);
  const double mean = abross.abross[0];
  EXPECT_EQ(abross.tauros[0], 0.0);
  for (int j = 1; j < rhox.nrhox; ++j) {
    EXPECT_LT(relative(abross.tauros[j], mean * rhox.rhox[j]), 1e-14) << j;
  }
}

TEST_F(Rosseland, RecordKeepsItsValuesUntilTheMeanIsFinished) {
  // A surface-spectrum run clears and adds but never finishes: the deck's
  // mean and depth scale stay for a later SCALE or CHANGE.
  for (int j = 0; j < rhox.nrhox; ++j) {
    abross.abross[j] = 1.5;
    abross.tauros[j] = 0.1 * (j + 1);
  }
  ross(1, 0.0);
  add(1e15, 1e14, [](double, double) { return 3.0; });
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(abross.abross[j], 1.5);
    EXPECT_EQ(abross.tauros[j], 0.1 * (j + 1));
  }
}

// ---- radiation pressure ------------------------------------------------------

class RadiationPressure : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    grey::start(model_, tau_, [&](double t) {
      return grey::temperature_of(model_.quadrature,
                                  3.0 * grey::target(model_) * (t + q_(t)), model_.teff);
    });
  }
  std::vector<double> tau_ = grey::standard_depths();
  hopf::HopfFunction q_;
  grey::Model model_;
};

// In the grey atmosphere in radiative equilibrium H is constant, J = B
// and K = H (tau + q(inf)): the acceleration is 4 pi kappa H / c, the
// pressure below the top 4 pi H tau / c, the pressure at the top
// 4 pi K(0) / c = 4 pi H q(inf) / c and the energy density 4 pi B / c.
TEST_F(RadiationPressure, GreyAtmosphereHasItsExactMoments) {
  grey::integrate(model_);
  const double c = constants::c_light, h = flux.flux;
  const double four_pi = constants::four_pi;  // the routine's 4 pi
  EXPECT_LT(relative(pzero.pradk0, four_pi * h * q_.at_infinity() / c), 2e-5);
  for (int j = 0; j < rhox.nrhox; ++j) {
    SCOPED_TRACE(j);
    // Below optical depth 20 the transfer solution carries 0.25 per cent.
    const double tolerance = tau_[j] < 20.0 ? 1e-4 : 3e-3;
    EXPECT_LT(relative(rad.accrad[j], four_pi * model_.kappa * h / c), tolerance);
    EXPECT_LT(relative(rad.prad[j], four_pi * h * tau_[j] / c), tolerance);
    EXPECT_LT(relative(pzero.pradk[j], four_pi * h * (tau_[j] + q_.at_infinity()) / c),
              tolerance);
    EXPECT_EQ(pzero.pradk[j], rad.prad[j] + pzero.pradk0);
    EXPECT_LT(relative(pzero.edens[j],
                       four_pi * grey::integrated_planck(model_.quadrature, temp.t[j]) / c),
              2e-4);
  }
}

// A surface-spectrum run clears and adds but never finishes: the deck's
// radiation pressure stays for a later SCALE or CHANGE.
TEST_F(RadiationPressure, RecordsKeepTheirValuesUntilTheIntegralIsFinished) {
  for (int j = 0; j < rhox.nrhox; ++j) {
    pzero.edens[j] = 2.0 + j;
    rad.accrad[j] = 3.0 + j;
    rad.prad[j] = 4.0 + j;
    pzero.pradk[j] = 5.0 + j;
  }
  pzero.pradk0 = 0.25;
  const PzeroRecord pzero0 = pzero;
  const RadRecord rad0 = rad;
  radiap(1, 0.0);
  grey::set_frequency(model_, 1e15);
  trasol(1, 0);
  radiap(2, 1e14);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(pzero.edens[j], pzero0.edens[j]) << j;
    EXPECT_EQ(rad.accrad[j], rad0.accrad[j]) << j;
    EXPECT_EQ(rad.prad[j], rad0.prad[j]) << j;
    EXPECT_EQ(pzero.pradk[j], pzero0.pradk[j]) << j;
  }
  EXPECT_EQ(pzero.pradk0, 0.25);
}

// Where the integrated flux exceeds the target, the acceleration is scaled
// down by target / flux (and the top pressure by the surface flux); where
// it does not, nothing changes.
TEST_F(RadiationPressure, AccelerationScaledToTheTargetFlux) {
  flux.flux = 1e30;  // no scaling
  grey::integrate(model_);
  const RadRecord unscaled = rad;
  const double pradk0 = pzero.pradk0;
  // The integrated flux per depth (tcorr sums it as radiap does).
  const FluxRecord sums = flux;
  std::vector<double> h(sums.flxrad.begin(), sums.flxrad.begin() + rhox.nrhox);
  std::vector<double> sorted = h;
  std::sort(sorted.begin(), sorted.end());

  // A target below every depth's flux, and one between them.
  for (double target : {sorted.front() / 1.5, sorted[sorted.size() / 2]}) {
    SCOPED_TRACE(target);
    flux.flux = target;
    grey::integrate(model_);
    int scaled = 0;
    for (int j = 0; j < rhox.nrhox; ++j) {
      if (h[j] / target > 1.0) {
        ++scaled;
        EXPECT_DOUBLE_EQ(rad.accrad[j], unscaled.accrad[j] * target / h[j]) << j;
      } else {
        EXPECT_EQ(rad.accrad[j], unscaled.accrad[j]) << j;
      }
    }
    EXPECT_GT(scaled, 0);
    EXPECT_DOUBLE_EQ(pzero.pradk0, h[0] / target > 1.0 ? pradk0 * target / h[0] : pradk0);
  }
}

}  // namespace
