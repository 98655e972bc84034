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

// Reads the edge table record that follows `records_before` records from
// the start of `unit`.  A count outside 2..377 is refused before the
// triples are read; entries beyond the count are 0.
EdgeTable read_edge_table(int unit, int records_before);

// The count at the head of the record that follows `records_before`
// records from the start of `unit`; leaves the unit positioned before that
// record.  Records that carry their own item count are read this way: the
// count is checked first, then the record is read whole.
std::int32_t peek_count(int unit, int records_before);

// Moves past `records` records.
void skip_records(int unit, int records);

}  // namespace lumora
