/*
 * Sets the frequency record for one point: its frequency-only values once, then per depth the
 * Boltzmann factor, stimulated-emission factor and Planck function from temp.hkt, for the opacity
 * sources that read freq.
 */
#include "varnel7v/opacity/frequency_point.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

void set_frequency_point(double frequency) {
  freq.freq = frequency;
  freq.freqlg = std::log(frequency);
  freq.waveno = frequency / constants::c_light;
  const double freq15 = frequency / 1e15;
  // The cubed frequency term is the same at every depth, so it is formed once outside the loop.
  const double planck = constants::planck_coefficient * common::ipow(freq15, 3);
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    freq.ehvkt[j] = std::exp(-frequency * temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = planck * freq.ehvkt[j] / freq.stim[j];
  }
}

}  // namespace varnel7v
