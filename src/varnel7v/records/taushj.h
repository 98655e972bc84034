// Transfer solution of the frequency last solved, per depth point.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct TaushjRecord {
  std::array<double, max_depth> taunu{};  // monochromatic optical depth
  std::array<double, max_depth> snu{};    // source function
  std::array<double, max_depth> hnu{};    // Eddington flux; hnu[0] at the surface
  std::array<double, max_depth> jnu{};    // mean intensity
  std::array<double, max_depth> jmins{};  // mean intensity minus source function
};

inline TaushjRecord taushj;

}  // namespace varnel7v
