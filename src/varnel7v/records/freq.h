// Record `freq`: the current frequency point, set by the frequency loop
// before any opacity or transfer call at that point.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct FreqRecord {
  double freq = 0.0;    // Hz
  double freqlg = 0.0;  // ln freq
  double waveno = 0.0;  // cm-1
  depth_array ehvkt{};  // exp(-h freq / kT)
  depth_array stim{};   // 1 - ehvkt
  depth_array bnu{};    // Planck function
};

inline FreqRecord freq;

}  // namespace varnel7v
