// The Rosseland mean opacity.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// Per depth, the frequency sum of (dB/dT) / abtot x rcowt since the last
// clearing call.  The shared record keeps the last finished mean until the
// next one is finished, so a run that never finishes (a surface spectrum)
// leaves the deck's values in place.
struct RossCache {
  depth_array sum{};
};

inline RossCache ross_cache;

// ross(mode, rcowt) integrates, in the frequency-integration protocol
// (frequency_integration.h), the Rosseland mean opacity
//   1/kappa_R = int (1/abtot) dB/dT dnu / int dB/dT dnu,
// with int dB/dT dnu = 4 sigma T^3 / pi taken analytically
// (sigma = 5.6696e-5 erg cm-2 s-1 K-4), so a frequency quadrature that
// misses part of the Planck function shows in the mean as a factor.
//   mode 2  reads freq (freq, stim, bnu), temp (t, hkt), abtot (abtot)
//           and rhox (nrhox); adds dB/dT / abtot x rcowt per depth, with
//           dB/dT = B freq (h/kT) / T / (1 - exp(-h nu/kT)).
//   mode 3  writes abross: abross (cm2/g) per depth, the top point taking
//           the second's value, and tauros, the running integral of
//           abross over rhox from abross(1) rhox(1), with tauros(1) set
//           to 0 (the top point of the Rosseland scale is the surface).
// A depth whose sum is 0 (no frequency, or abtot infinite) gets an
// infinite mean.
void ross(std::int32_t mode, double rcowt);

}  // namespace varnel7v
