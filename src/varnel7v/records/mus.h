// Directions of the emergent intensities.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct MusRecord {
  std::array<double, max_mu> angle{};  // direction cosines, 0 < mu <= 1
  std::array<double, max_mu> surfi{};  // emergent intensities at those cosines
  std::int32_t nmu = 1;                // number of directions in use
};

inline MusRecord mus;

}  // namespace varnel7v
