/*
 * Reads the absorption-edge table as one counted record of triples and unpacks it into three
 * parallel arrays. skip_records passes records by reading each into an empty buffer.
 */
#include "lumora/edge_table.h"

#include <cstddef>
#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"
#include "lumora/refusal.h"

namespace lumora {

void skip_records(int unit, int records) {
  for (int i = 0; i < records; ++i)
    common::read_binary_record(unit, std::span<std::byte>());
}

EdgeTable read_edge_table(int unit) {
  // One record: the count, then the triples edge by edge.
  struct Triple {
    // Per edge, the fields follow the file's order: frequency, wavelength, wavenumber.
    double frqedg, wledge, cmedge;
  };
  std::array<Triple, max_edges> triples{};
  EdgeTable t;
  const std::int32_t nedge =
      common::read_counted_record(unit, std::span<Triple>(triples));
  // At least two edges are needed to bound one interval.
  if (nedge < 2 || nedge > max_edges)
    refuse("the edge count " + std::to_string(nedge) +
               " lies outside 2 to 377",
           unit);
  t.nedge = nedge;
  for (int i = 0; i < nedge; ++i) {
    t.frqedg[i] = triples[i].frqedg;
    t.wledge[i] = triples[i].wledge;
    t.cmedge[i] = triples[i].cmedge;
  }
  return t;
}

}  // namespace lumora
