// Populations of one species at every depth of the model.
#pragma once

#include <cstdint>
#include <span>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// pops(code, mode, number): for the species `code` (Z + q/100 for an atom
// or atomic ion, a molecule code of 100 or more) fills the caller's columns
// `number[k - 1]` (column k, depths 1..nrhox) with
//   mode 1: number density over partition function of the code's stage,
//   mode 2: number density, mode 3: partition function, mode 4: electrons
//   contributed by the element; modes 11 to 13 the same for every stage
//   1..s side by side (stage k in column k), 14 as 4.
// A request with code 0 only brings the equation of state up to date.
void pops(double code, std::int32_t mode, std::span<depth_array> number);

}  // namespace varnel7v
