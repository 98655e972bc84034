// Partition functions of the iron group, calcium to nickel, stages 1 to 10.
#pragma once

#include <cstdint>

#include "varnel7v/eos/pftab_table.h"

namespace varnel7v {

// pfiron(nelem, ion, tlog8, potlow8): the partition function of stage `ion`
// (1 = neutral, up to 10) of element `nelem` (Z = 20..28) at log10 T =
// `tlog8` with its ionization potential lowered by `potlow8` cm-1, by
// interpolation in the table `pftab` (see iron_group_partition).  Reads
// the table, nothing else.  An element or stage outside the table is
// refused: a message on the listing, and the run stops.
double pfiron(std::int32_t nelem, std::int32_t ion, double tlog8,
              double potlow8);

// The interpolation itself, in binary32 throughout; nelem 20..28 and ion
// 1..10 are the caller's to check.
//
// Temperature: linear in log10 T between the two grid points that enclose
// it (3.32 to 3.70 in steps of 0.02, to 4.00 in steps of 0.03, to 5.30 in
// steps of 0.05), extrapolated linearly from the two outermost points below
// 3.32 and above 5.30.  Lowering: linear in log10 of the lowering between
// the columns of 500, 1000, ..., 32000 cm-1 that enclose it; the first
// column below 500, the last at 32000 and above.
//
// Far below the grid (some 1000 K and cooler) the extrapolation can fall
// to zero or below; such a value is replaced by the smallest table value
// that entered it, every positive value is kept as it comes.  A NaN
// temperature or lowering gives NaN; no argument reads outside the table.
float iron_group_partition(const PftabTable& table, std::int32_t nelem,
                           std::int32_t ion, float tlog, float potlow);

}  // namespace varnel7v
