// Record `trash`: the synthesis header's range and switches as the spectrum
// program keeps them.
#pragma once

#include <cstdint>

namespace lumora {

struct TrashRecord {
  double wlbeg = 0.0;  // nm: the header's start, then the grid's first point
  double wlend = 0.0;  // nm: the header's end, then the grid's last point
  double vt = 0.0;     // not used
  double air = 0.0;    // not used
  std::int32_t n10 = 0;    // count of further lines, always 0
  std::int32_t ifvac = 0;  // 1: vacuum wavelengths
  std::int32_t nmu2 = 0;   // values per intensity record, 2 nmu
};

inline TrashRecord trash;

}  // namespace lumora
