// Correction of a computed table towards the reference values.
#pragma once

#include <array>

#include "varnel7v/input/ktab_table.h"

namespace ktab_gen {

// A table in 1000 x log10 kappa, [ip][it] like ktab.
using Field = std::array<std::array<double, varnel7v::ktab_nt>, varnel7v::ktab_np>;

// The residual field R = reference - computed, known on the reference rows
// (log T = 3.5, 4.0, 5.0) and column (log P = 4.0), spread over the grid:
//   R(T, P) = R_rows(T, P) + m(T) phi(P).
// R_rows is linear in log T between the two reference rows that bracket T;
// m(T) = R(T, P_col) - R_rows(T, P_col) is what the column adds to it (zero on
// the rows); phi = 1 from the column to the highest pressure and falls
// linearly in log P to 0 at the lowest.  The rows' residuals grow with
// pressure and stay large up to log P = 6, so the column's excess is kept at
// high pressure; towards low pressure the gas approaches the electron
// scattering floor, where the rows' residuals are small and vary slowly
// with T, and the column's temperature structure is faded out there.  R is
// exact on the rows and the column, continuous, and piecewise linear in
// log T and log P.
Field residual_field(const Field& computed);

}  // namespace ktab_gen
