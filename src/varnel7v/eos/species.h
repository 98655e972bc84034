// Species codes and ion indexes.
//
// A species code (binary64) names an atom or atomic ion as Z + q/100, Z the
// atomic number and q the number of electrons removed (26.0 neutral iron,
// 26.01 Fe II, 6.03 C IV).  A code of 100 or more is a molecule: its atomic
// numbers as two-digit fields in ascending order (101 H2, 106 CH, 108 OH,
// 606 C2, 607 CN, 608 CO, 10108 H2O), a field 00 standing for an attached
// electron (100.00 is H-), and q/100 for the electrons removed from it
// (101.01 is H2+).
//
// The ion index nelion = 6 (Z - 1) + s, s = q + 1 the stage (1 neutral),
// selects per-species tables.  Stages 7 and 8 of an element share their
// index with stages 1 and 2 of the next; such an index means the higher
// stage of the lower element (43 is N VII).
#pragma once

#include <cmath>
#include <cstdint>

namespace varnel7v {

// Codes from here up are molecules.
inline constexpr double first_molecule_code = 100.0;

// The element and stage of an atomic code: Z = the integer part,
// s = integer part of (100 (code - Z) + 1.5), so that 26.0 gives stage 1
// and 26.01 stage 2.  For codes 1 <= code < 100.
struct AtomicSpecies {
  std::int32_t z;
  std::int32_t stage;
};

inline AtomicSpecies atomic_species(double code) {
  const double z = std::trunc(code);
  return {static_cast<std::int32_t>(z),
          static_cast<std::int32_t>(std::trunc(100.0 * (code - z) + 1.5))};
}

constexpr std::int32_t ion_index(std::int32_t z, std::int32_t stage) {
  return 6 * (z - 1) + stage;
}

}  // namespace varnel7v
