// The ionization stages the library carries for each element, and where
// the packed partition-function table keeps them.
//
// Stage 1 is the neutral atom, stage s the atom with s - 1 electrons
// removed.  Counts: H 2, He 3, Li to B 4, C 6, N 7, O 8, F to S 6, Cl to K
// 5, Ca to Ni 10 (from the iron-group table, their packed columns unused),
// Cu to Es 3.  Stage s of element z lies in packed column first_column +
// s - 1; carbon, nitrogen and oxygen take their columns from the end of
// the table (354..359, 360..366, 367..374).
//
// Constant data: the ionization balance reads it for its stage loop, the
// molecule list reader to refuse atomic ions an element does not have.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

namespace element_stages {

// The first packed column of Z = 1..28 at [Z - 1]; the difference to the
// next entry is the stage count (before the exceptions below).
inline constexpr std::array<std::int32_t, 29> locz = {
    1,  3,  6,  10, 14, 18,  22,  27,  33,  39,  45,  51,  57,  63, 69,
    75, 81, 86, 91, 96, 101, 106, 111, 116, 121, 126, 131, 136, 141};

}  // namespace element_stages

// An element's stages: its count and the packed-table column of stage 1.
struct StageLayout {
  std::int32_t first_column;
  std::int32_t stages;
};

// Z = 20..28 take their partition functions from the iron-group table.
constexpr bool iron_group_element(std::int32_t z) { return z >= 20 && z <= 28; }

// The layout of element z, which must be 1..max_elements.
constexpr StageLayout stage_layout(std::int32_t z) {
  using element_stages::locz;
  if (z == 6) return {354, 6};
  if (z == 7) return {360, 7};
  if (z == 8) return {367, 8};
  if (iron_group_element(z)) return {locz[z - 1], 10};
  if (z <= 28) return {locz[z - 1], locz[z] - locz[z - 1]};
  return {3 * z + 54, 3};
}

// The stage count of element z, 0 outside 1..max_elements.
constexpr std::int32_t element_stage_count(std::int32_t z) {
  return z >= 1 && z <= max_elements ? stage_layout(z).stages : 0;
}

}  // namespace varnel7v
