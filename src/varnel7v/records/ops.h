// Record `ops`: per-depth partial opacities of the sources that have no
// element record of their own.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct OpsRecord {
  depth_array acool{};
  depth_array aluke{};
  depth_array ahot{};
  depth_array sigel{};
  depth_array alines{};
  depth_array siglin{};
  depth_array axline{};
  depth_array sigxl{};
  depth_array axcont{};
  depth_array sigx{};
  depth_array sxline{};
  depth_array sxcont{};
};

inline OpsRecord ops;

}  // namespace varnel7v
