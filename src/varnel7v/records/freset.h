// Record `freset`: the frequency set of the model iteration, either a
// tabulated set (`freset` in Hz with the weights `rcoset`, 1-based set
// index nu at [nu - 1]) or equal steps (`ifwave` 1, from `wbegin` by
// `deltaw`).  `nulo`..`nuhi` are the points an iteration uses.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct FresetRecord {
  std::array<double, max_frequencies> freset{};
  std::array<double, max_frequencies> rcoset{};
  std::int32_t nulo = 0;
  std::int32_t nuhi = 0;
  std::int32_t numnu = 0;
  std::int32_t ifwave = 0;
  double wbegin = 0.0;
  double deltaw = 0.0;
};

inline FresetRecord freset;

}  // namespace varnel7v
