// Record `state`: pressures and densities per depth.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct StateRecord {
  depth_array p{};       // gas pressure, dyn/cm2
  depth_array xne{};     // electron number density, cm-3
  depth_array xnatom{};  // number density of nuclei, free or bound, cm-3
  depth_array rho{};     // mass density, g/cm3
  depth_array ptotal{};  // total pressure, dyn/cm2
};

inline StateRecord state;

}  // namespace varnel7v
