// The cells of the molecular tables that are given as reference values: the
// generated tables hold them exactly.  Indexes are 0-based as in
// varnel7v/opacity/cool_tables.h.
#pragma once

#include <array>

namespace cool_gen {

// Partition functions at the two ends of the grid, 1000 and 9000 K.
struct PartitionEnds {
  double at_1000, at_9000;
};
inline constexpr PartitionEnds partch_ends{203.741, 8106.313};
inline constexpr PartitionEnds partoh_ends{145.979, 3727.077};

// log10 CH cross-section (cm^2) at columns n = 20, 21 (2.0, 2.1 eV; index
// n - 1) and the temperature nodes 2000 K (it 0) and 9000 K (it 14).
struct CrossCell {
  int column, it;
  double value;
};
inline constexpr std::array<CrossCell, 4> crossch_cells{
    {{19, 0, -24.086}, {19, 14, -20.937}, {20, 0, -23.85}, {20, 14, -20.835}}};

// Collision-induced absorption, log10 cm^5: the wavenumber 0 column (a
// floor, every temperature), the 250 cm-1 column (every temperature), and
// the 20000 cm-1 column at 1000 and 7000 K.
struct CiaCells {
  double column_0, column_250, last_1000, last_7000;
};
inline constexpr CiaCells h2h2_cells{-46.0, -45.35, -55.685, -48.338};
inline constexpr CiaCells h2he_cells{-46.0, -44.288, -52.856, -46.578};

}  // namespace cool_gen
