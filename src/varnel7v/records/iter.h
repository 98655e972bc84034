// Record `iter`: the iteration plan of the model iteration.
//
// ifprnt: print level per iteration (0 to 4); ifpnch: punch level per
// iteration (0 nothing, nonzero the punched deck, 2 or more also the
// surface-spectrum cards).
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct IterRecord {
  std::int32_t iter = 0;
  std::array<std::int32_t, max_iterations> ifprnt =
      filled<std::int32_t, max_iterations>(2);
  std::array<std::int32_t, max_iterations> ifpnch{};
  std::int32_t numits = 0;
};

inline IterRecord iter;

}  // namespace varnel7v
