// Depths and frequencies for the opacity-source tests: the temperature and
// frequency records filled as the model driver fills them, from the
// library's constants.
#pragma once

#include <cmath>

#include "support/library_state.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace cool_model {

// Depth j (0-based) at the temperature t (K) with density rho (g/cm3); a
// new temperature structure, so itemp moves on.
inline void set_depth(int j, double t, double rho = 1.0) {
  using namespace varnel7v;
  namespace k = constants;
  temp.t[j] = t;
  temp.tkev[j] = k::k_boltzmann_ev * t;
  temp.tk[j] = k::k_boltzmann * t;
  temp.hkt[j] = k::h_planck / temp.tk[j];
  temp.tlog[j] = std::log(t);
  temp.hckt[j] = temp.hkt[j] * k::c_light;
  state.rho[j] = rho;
  if (rhox.nrhox < j + 1) rhox.nrhox = j + 1;
  ++temp.itemp;
}

// The frequency record at the frequency freq (Hz) for the depths in use.
inline void set_frequency(double freq) {
  using namespace varnel7v;
  namespace k = constants;
  varnel7v::freq.freq = freq;
  varnel7v::freq.freqlg = std::log(freq);
  varnel7v::freq.waveno = freq / k::c_light;
  const double freq15 = freq / 1e15;
  for (int j = 0; j < rhox.nrhox; ++j) {
    varnel7v::freq.ehvkt[j] = std::exp(-freq * temp.hkt[j]);
    varnel7v::freq.stim[j] = 1.0 - varnel7v::freq.ehvkt[j];
    varnel7v::freq.bnu[j] = k::planck_coefficient * freq15 * freq15 * freq15 *
                            varnel7v::freq.ehvkt[j] / varnel7v::freq.stim[j];
  }
}

// The same at the wavenumber nu (cm-1).
inline void set_wavenumber(double nu) { set_frequency(nu * varnel7v::constants::c_light); }

// The frequency (Hz) of a photon of e eV, as the molecular sources convert.
inline double photon_of(double e) {
  return e * varnel7v::constants::wavenumbers_per_ev * varnel7v::constants::c_light;
}

}  // namespace cool_model
