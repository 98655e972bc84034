// Ionization potentials of the atomic line-list reader: 99 elements times
// 6 stages, binary32, cm-1.  They date from the reader's damping formulas
// and are kept as they are, not brought up to today's values.
#pragma once

#include <array>
#include <cstdint>

namespace orvik {

inline constexpr int potion_elements = 99;
inline constexpr int potion_stages = 6;

// potion[6 (Z - 1) + s - 1] for element Z and stage s (1 = neutral);
// 0 where the potential is not known.
extern const std::array<float, potion_elements * potion_stages> potion;

// The potential of the ion of element `nelem` with `icharge` electrons
// removed, or 0 (not known) when that ion has no entry of its own: an
// element outside 1..99 or a charge outside 0..5.  An ion never borrows the
// entry of another element, although its ion index may point there.
float ionization_potential(std::int32_t nelem, std::int32_t icharge);

}  // namespace orvik
