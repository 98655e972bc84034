// Depth grid of the model.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct RhoxRecord {
  // Column mass above each depth point (g/cm2), increasing inward.
  std::array<double, max_depth> rhox{};
  // Number of depth points in use.
  std::int32_t nrhox = 0;
};

inline RhoxRecord rhox;

}  // namespace varnel7v
