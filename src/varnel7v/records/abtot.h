// Total opacity and scattering fraction of the frequency last solved.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct AbtotRecord {
  // Absorption plus scattering per gram (cm2/g).
  std::array<double, max_depth> abtot{};
  // Scattering fraction of the total opacity.
  std::array<double, max_depth> alpha{};
};

inline AbtotRecord abtot;

}  // namespace varnel7v
