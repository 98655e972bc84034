// Array shapes of the shared records and the helpers that give them their
// start values at compile time.
//
// A per-depth array holds max_depth values, depth point 1 at [0].  A member
// with several levels (or stages, or species) per depth is stored level by
// level, [level][depth], so that each level is one contiguous depth column
// and can be handed whole to the interpolation and integration routines.
#pragma once

#include <array>
#include <cstddef>

#include "varnel7v/records/limits.h"

namespace varnel7v {

using depth_array = std::array<double, max_depth>;
template <std::size_t Levels>
using level_arrays = std::array<depth_array, Levels>;

// An array of N copies of `value`, for start values other than zero.
template <class T, std::size_t N>
constexpr std::array<T, N> filled(const T& value) {
  std::array<T, N> a{};
  for (T& x : a) x = value;
  return a;
}

// Departure coefficients start in thermal equilibrium: 1.0 at every depth
// of every level.
template <std::size_t Levels>
constexpr level_arrays<Levels> lte_levels() {
  return filled<depth_array, Levels>(filled<double, max_depth>(1.0));
}

}  // namespace varnel7v
