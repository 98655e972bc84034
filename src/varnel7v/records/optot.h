// Opacity totals of the current frequency, per depth point.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct OptotRecord {
  std::array<double, max_depth> acont{};   // continuous absorption (cm2/g)
  std::array<double, max_depth> scont{};   // its source function
  std::array<double, max_depth> aline{};   // line absorption (cm2/g)
  std::array<double, max_depth> sline{};   // its source function
  std::array<double, max_depth> sigmac{};  // continuous scattering (cm2/g)
  std::array<double, max_depth> sigmal{};  // line scattering (cm2/g)
};

inline OptotRecord optot;

}  // namespace varnel7v
