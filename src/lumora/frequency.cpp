#include "lumora/frequency.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace lumora {

void set_frequency(double wave) {
  using varnel7v::freq;
  using varnel7v::optot;
  freq.freq = 2.99792458e17 / wave;
  const double freq15 = freq.freq / 1e15;
  freq.freqlg = std::log(freq.freq);
  // 2h/c^2 nu^3 in units of 1e45 Hz^3; the products and the quotient are
  // taken from left to right.
  const double coefficient = 0.0147439 * common::ipow(freq15, 3);
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    freq.ehvkt[j] = std::exp(-freq.freq * varnel7v::temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = coefficient * freq.ehvkt[j] / freq.stim[j];
    optot.aline[j] = 0.0;
    optot.sigmal[j] = 0.0;
    optot.sline[j] = freq.bnu[j];
    optot.scont[j] = freq.bnu[j];
  }
}

}  // namespace lumora
