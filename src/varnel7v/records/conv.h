// Record `conv`: mixing-length convection per depth, the mixing length and
// its switch.  The deck keywords CHANGE and SCALE borrow the eight arrays
// as work space.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct ConvRecord {
  depth_array dltdlp{};  // d ln T / d ln P
  depth_array heatcp{};  // specific heat at constant pressure
  depth_array dlrdlt{};  // d ln rho / d ln T at constant pressure
  depth_array velsnd{};  // sound speed
  depth_array grdadb{};  // adiabatic gradient
  depth_array hscale{};  // pressure scale height
  depth_array flxcnv{};  // convective flux
  depth_array vconv{};   // convective velocity
  double mixlth = 1.0;
  std::int32_t ifconv = 0;
};

inline ConvRecord conv;

}  // namespace varnel7v
