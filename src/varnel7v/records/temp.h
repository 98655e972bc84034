// Record `temp`: the temperature structure and the quantities derived from
// it per depth, and the counter `itemp` that changes whenever the structure
// changes (parts that cache per-temperature work compare it with the value
// they saw last).
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct TempRecord {
  depth_array t{};     // K
  depth_array tkev{};  // kT in eV
  depth_array tk{};    // kT in erg
  depth_array hkt{};   // h/kT
  depth_array tlog{};  // ln T
  depth_array hckt{};  // hc/kT
  std::int32_t itemp = 0;
};

inline TempRecord temp;

}  // namespace varnel7v
