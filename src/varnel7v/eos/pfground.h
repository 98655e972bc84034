// Partition functions of atomic species at low temperature.
#pragma once

#include <cstdint>

namespace varnel7v {

// pfground(nelion, t): the partition function of the species with ion index
// `nelion` (6 (Z - 1) + stage; O I, F I and F II as 431, 491 and 501) at
// temperature `t` (K), as a short sum over its lowest levels
//   U = g0 + sum_k g_k exp(-((c2 / t) E_k)),
// the terms added in the order of the table, E_k in cm-1 and c2 = hc/k held
// to binary32 precision (constants::second_radiation_binary32).  Species
// without excited levels low enough to matter have a constant (2 for a
// ground 2S term, 1 for 1S, ...); indexes outside the table (114..168,
// 337 and above, zero and negative ones) give 1.0.
//
// Meant for temperatures well below the first ionization of the species,
// where the levels above the ones listed are not populated: the ionization
// balance keeps the larger of this sum and its tabulated value below two of
// its table's temperature units.  t = 0 gives g0; a NaN t gives NaN for a
// species with excited levels.  Pure function, no records.
double pfground(std::int32_t nelion, double t);

}  // namespace varnel7v
