// Packing of two partition functions into one 32-bit word of the packed
// table: A x 100000 + B x 10 + d, where A and B are the values at the lower
// and the higher temperature point in units of 10^(d - 4) (d = 1..4: 0.001,
// 0.01, 0.1, 1), B at most 9999, and d the finest unit that holds B.
#pragma once

#include <cstdint>

namespace partition_tables {

// Temperature points per column.
inline constexpr int points = 10;

// Packs the values a <= b of two neighbouring points (each >= 0); throws
// std::runtime_error when b does not fit (b >= 9999.5) or a > b.
std::int32_t pack_pair(double a, double b);

}  // namespace partition_tables
