// The absorption-edge table that both the continuum table file and the
// synthesis file carry: a count, then per edge its frequency, wavelength
// and wavenumber.
#pragma once

#include <array>
#include <cstdint>

namespace lumora {

inline constexpr int max_edges = 377;

struct EdgeTable {
  std::int32_t nedge = 0;
  std::array<double, max_edges> frqedg{};  // Hz
  std::array<double, max_edges> wledge{};  // nm
  std::array<double, max_edges> cmedge{};  // cm-1
};

// Reads the edge table record at the unit's position.  A count outside
// 2..377 is refused; entries beyond the count are 0.
EdgeTable read_edge_table(int unit);

// Moves past `records` records.
void skip_records(int unit, int records);

}  // namespace lumora
