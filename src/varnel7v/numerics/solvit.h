// Dense linear solver.
#pragma once

#include <cstdint>
#include <span>

namespace varnel7v {

// Solves a x = b by Gauss-Jordan elimination with full pivoting.  a is the
// n-by-n matrix with the first (row) index varying fastest, element (j, k)
// at a[(k-1) n + (j-1)]; it is overwritten (with the inverse, its columns
// in pivot order).  b holds the right-hand side on entry and the solution
// on return; ipivot is work storage of n values.  A singular matrix (no
// non-zero pivot left) ends the run with a diagnostic.
void solvit(std::span<double> a, int n, std::span<double> b,
            std::span<std::int32_t> ipivot);

}  // namespace varnel7v
