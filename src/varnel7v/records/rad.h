// Record `rad`: radiative acceleration and radiation pressure per depth.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct RadRecord {
  depth_array accrad{};  // cm/s2
  depth_array prad{};    // dyn/cm2, relative to the top
};

inline RadRecord rad;

}  // namespace varnel7v
