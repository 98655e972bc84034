// The reference opacities that the table must reproduce exactly: three
// temperature rows (log T = 3.5, 4.0, 5.0) and the column log P = 4.0, in
// 1000 x log10 kappa (cm^2/g).
#pragma once

#include <array>
#include <vector>

#include "varnel7v/input/ktab_table.h"

namespace ktab_gen {

struct Anchor {
  int it;  // 0-based temperature index
  int ip;  // 0-based pressure index
  int value;
};

// Temperature indices of the reference rows and pressure index of the
// reference column.
inline constexpr std::array<int, 3> anchor_rows{0, 20, 35};
inline constexpr int anchor_column = 19;

// All 123 reference values (the crossings of rows and column once).
std::vector<Anchor> anchors();

}  // namespace ktab_gen
