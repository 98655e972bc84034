// Record `choh`: CH and OH number densities over partition function per
// depth.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct ChohRecord {
  depth_array xnfpch{};
  depth_array xnfpoh{};
};

inline ChohRecord choh;

}  // namespace varnel7v
