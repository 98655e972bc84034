// Pressures at the top of the atmosphere and the radiation-pressure terms.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct PzeroRecord {
  double pzero = 0.0;   // gas pressure at the top
  double pcon = 0.0;
  double pradk0 = 0.0;  // radiation pressure at the top
  double pturb0 = 0.0;  // turbulent pressure at the top
  // Per depth: knu[0] is K at the surface of the frequency last solved (the
  // transfer solver writes only that element); radiation pressure from K;
  // radiation energy density.
  std::array<double, max_depth> knu{};
  std::array<double, max_depth> pradk{};
  std::array<double, max_depth> edens{};
};

inline PzeroRecord pzero;

}  // namespace varnel7v
