/*
 * Fills the derived arrays of record temp from its temperatures t over depths 1..nrhox; each
 * depth's values depend only on that depth's t, so the loop must be rerun after any change to t.
 */
#include "varnel7v/input/temperature_arrays.h"

#include <cmath>

#include "varnel7v/records/constants.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

void derive_temperature_arrays() {
  for (int j = 0; j < rhox.nrhox; ++j) {
    temp.tk[j] = constants::k_boltzmann * temp.t[j];
    temp.hkt[j] = constants::h_planck / temp.tk[j];
    temp.hckt[j] = temp.hkt[j] * constants::c_light;
    temp.tkev[j] = constants::k_boltzmann_ev * temp.t[j];
    temp.tlog[j] = std::log(temp.t[j]);
  }
}

}  // namespace varnel7v
