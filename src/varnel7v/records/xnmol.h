// Record `xnmol`: the species of the molecule list and, per depth, their
// number densities and number densities over partition function.  Species
// jmol (1-based) is at [jmol - 1]; xnmol[jmol - 1][j] is its density at
// depth point j + 1.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

inline constexpr int max_molecules = 200;

struct XnmolRecord {
  std::array<double, max_molecules> code{};  // species codes in list order
  level_arrays<max_molecules> xnmol{};       // cm-3
  level_arrays<max_molecules> xnfpmol{};     // cm-3 over partition function
  std::int32_t nummol = 0;
};

inline XnmolRecord xnmol;

}  // namespace varnel7v
