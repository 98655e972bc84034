// Record `prd`: the last two fields of the control card, read and echoed;
// nothing else in the program uses the record.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace lumora {

struct PrdRecord {
  double prddop = 0.0;
  double prdpow = 0.0;
  std::int32_t itprd = 0;
  std::int32_t nitprd = 0;
  std::array<double, varnel7v::max_depth> sigprd{};
  std::int32_t nuprd = 0;
  std::int32_t linprd = 0;
};

inline PrdRecord prd;

}  // namespace lumora
