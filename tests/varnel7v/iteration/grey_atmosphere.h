// A grey model atmosphere iterated with the frequency-integration protocol:
// the opacity per gram is the same at every frequency and depth, the
// thermal source is the Planck function of the depth's temperature, and a
// fraction `albedo` of the opacity is coherent scattering.  The opacity
// totals are set here, standing in for the opacity driver.
#pragma once

#include <cmath>
#include <vector>

#include "common/powers.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/iteration/tcorr.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"

namespace grey {

// The Planck function (erg cm-2 s-1 Hz-1 sr-1) as the model iteration
// forms it.
inline double planck(double nu, double t) {
  using namespace varnel7v::constants;
  const double hkt = h_planck / (k_boltzmann * t);
  const double ehvkt = std::exp(-nu * hkt);
  return planck_coefficient * common::ipow(nu / 1e15, 3) * ehvkt / (1.0 - ehvkt);
}

// Frequencies equally spaced in ln nu with trapezoidal weights (Hz).
struct Quadrature {
  std::vector<double> nu, weight;
};

inline Quadrature log_frequencies(double lo, double hi, int count) {
  Quadrature q;
  const double step = std::log(hi / lo) / (count - 1);
  for (int i = 0; i < count; ++i) {
    const double nu = lo * std::exp(step * i);
    q.nu.push_back(nu);
    q.weight.push_back(nu * step * (i == 0 || i == count - 1 ? 0.5 : 1.0));
  }
  return q;
}

// 200 points from 3e12 to 2e16 Hz: h nu / kT from below 0.01 to above 45
// for every temperature between 4000 and 20000 K.
inline Quadrature standard_frequencies() { return log_frequencies(3e12, 2e16, 200); }

// The frequency-integrated Planck function of the quadrature.
inline double integrated_planck(const Quadrature& q, double t) {
  double sum = 0.0;
  for (std::size_t i = 0; i < q.nu.size(); ++i) sum += q.weight[i] * planck(q.nu[i], t);
  return sum;
}

// The temperature whose quadrature-integrated Planck function is b.
inline double temperature_of(const Quadrature& q, double b, double guess) {
  double t = guess;
  for (int k = 0; k < 60; ++k) {
    const double f = integrated_planck(q, t);
    const double step = (f - b) / (4.0 * f / t);
    t -= step;
    if (std::abs(step) < 1e-14 * t) break;
  }
  return t;
}

struct Model {
  double teff = 6000.0;
  double grav = 1e4;
  double kappa = 1.0;   // cm2/g, absorption plus scattering
  double albedo = 0.0;  // scattering fraction
  Quadrature quadrature = standard_frequencies();
};

// The target Eddington flux of the model.
inline double target(const Model& model) {
  return varnel7v::constants::target_flux_factor * common::ipow(model.teff, 4);
}

// Sets the records for `model` on the optical depths `tau`, with the
// temperatures t(tau).
template <class Law>
void start(const Model& model, const std::vector<double>& tau, Law law) {
  using namespace varnel7v;
  teff.teff = model.teff;
  teff.grav = model.grav;
  flux.flux = target(model);
  rhox.nrhox = static_cast<int>(tau.size());
  for (int j = 0; j < rhox.nrhox; ++j) {
    rhox.rhox[j] = tau[j] / model.kappa;
    temp.t[j] = law(tau[j]);
  }
  derive_temperature_arrays();
  iter.ifprnt.fill(0);
}

// The 72 optical depths of a typical model: log10 tau from -6.875 to 2 in
// steps of 0.125.
inline std::vector<double> standard_depths() {
  std::vector<double> tau(72);
  for (int j = 0; j < 72; ++j) tau[j] = std::pow(10.0, -6.875 + 0.125 * j);
  return tau;
}

// The Eddington approximation T^4 = 3/4 teff^4 (tau + 2/3).
inline double eddington(double teff_value, double tau) {
  return teff_value * std::pow(0.75 * (tau + 2.0 / 3.0), 0.25);
}

// Sets the frequency record and the opacity totals of one frequency.
inline void set_frequency(const Model& model, double nu) {
  using namespace varnel7v;
  freq.freq = nu;
  for (int j = 0; j < rhox.nrhox; ++j) {
    freq.ehvkt[j] = std::exp(-nu * temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = constants::planck_coefficient * common::ipow(nu / 1e15, 3) *
                  freq.ehvkt[j] / freq.stim[j];
    optot.acont[j] = model.kappa * (1.0 - model.albedo);
    optot.scont[j] = freq.bnu[j];
    optot.aline[j] = 0.0;
    optot.sline[j] = freq.bnu[j];
    optot.sigmac[j] = model.kappa * model.albedo;
    optot.sigmal[j] = 0.0;
  }
}

// The clearing calls and the frequency loop of one iteration, in the
// driver's order, and the finishing calls of the Rosseland mean and the
// radiation pressure.
inline void integrate(const Model& model) {
  using namespace varnel7v;
  tcorr(1, 0.0);
  ross(1, 0.0);
  radiap(1, 0.0);
  for (std::size_t i = 0; i < model.quadrature.nu.size(); ++i) {
    set_frequency(model, model.quadrature.nu[i]);
    trasol(1, 0);
    const double rcowt = model.quadrature.weight[i];
    tcorr(2, rcowt);
    radiap(2, rcowt);
    ross(2, rcowt);
  }
  ross(3, 0.0);
  radiap(3, 0.0);
}

// One iteration numbered `number`: the integrals and the temperature
// correction.
inline void iterate(const Model& model, int number) {
  using namespace varnel7v;
  iter.iter = number;
  temp.itemp += number;
  integrate(model);
  tcorr(3, 0.0);
}

}  // namespace grey
