/*
 * Packs two ordered non-negative values into one integer. It tries the units 0.001, 0.01, 0.1 and
 * 1 in turn and takes the first one at which the larger value rounds to at most 9999.
 */
#include "packing.h"

#include <cmath>
#include <stdexcept>

namespace partition_tables {

std::int32_t pack_pair(double a, double b) {
  constexpr double unit[] = {0.001, 0.01, 0.1, 1.0};
  if (!(a >= 0.0 && a <= b)) throw std::runtime_error("values to pack out of order");
  for (int d = 1; d <= 4; ++d) {
    const long long ka = std::llround(a / unit[d - 1]);
    const long long kb = std::llround(b / unit[d - 1]);
    if (kb > 9999) continue;
    // The decoded values are within half a unit of the values packed.
    if (std::fabs(ka * unit[d - 1] - a) > 0.5000001 * unit[d - 1] ||
        std::fabs(kb * unit[d - 1] - b) > 0.5000001 * unit[d - 1])
      throw std::runtime_error("packing rounds by more than half a unit");
    // Since ka <= kb <= 9999, the word stays below 2^31; e.g. 1.5 and 7.25 pack at d = 1 to
    // 1500*100000 + 7250*10 + 1 = 150072501.
    return static_cast<std::int32_t>(ka * 100000 + kb * 10 + d);
  }
  throw std::runtime_error("partition function too large to pack");
}

}  // namespace partition_tables
