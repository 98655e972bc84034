/*
 * Solves a dense linear system in place by Gauss-Jordan elimination with full pivoting. Each of
 * the n steps picks the largest element among rows and columns not yet used as pivots, swaps its
 * row onto the diagonal, scales that row and clears its column in every other row, applying the
 * same row operations to b. ipivot marks the used columns, and after the last step b holds the
 * solution.
 */
#include "varnel7v/numerics/solvit.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/units.h"
#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {

void solvit(std::span<double> a, int n, std::span<double> b,
            std::span<std::int32_t> ipivot) {
  detail::check_count("solvit", "order", n, 1, b.size());
  detail::check_count("solvit", "order", n, 1, ipivot.size());
  // Dividing tests a.size() < n*n without forming the product, which could overflow.
  if (a.size() / static_cast<std::size_t>(n) < static_cast<std::size_t>(n)) {
    detail::bad_count("solvit", "matrix of order", n, "exceeds the array of",
                      static_cast<long long>(a.size()));
  }
  // Column-major access with 0-based indices: row j, column k at k*n + j.
  auto at = [&](int j, int k) -> double& { return a[k * n + j]; };

  for (int j = 0; j < n; ++j) ipivot[j] = 0;
  for (int step = 0; step < n; ++step) {
    // Largest remaining element; among equal magnitudes the first in row
    // order, then column order.
    double amax = 0.0;
    int irow = -1;
    int icolum = -1;
    for (int j = 0; j < n; ++j) {
      if (ipivot[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (ipivot[k] == 1) continue;
        if (std::abs(at(j, k)) > amax) {
          irow = j;
          icolum = k;
          amax = std::abs(at(j, k));
        }
      }
    }
    // irow stays -1 only when every remaining element is zero, because the comparison is strict
    // and amax starts at 0.
    if (irow < 0) {
      common::error_stop("solvit: singular matrix of order " +
                         std::to_string(n) + ", no pivot left at step " +
                         std::to_string(step + 1));
    }
    // After the swap below, the pivot sits at (icolum, icolum), so this one mark excludes both
    // that row and that column from later searches.
    ipivot[icolum] += 1;

    // Bring the pivot onto the diagonal.
    if (irow != icolum) {
      for (int l = 0; l < n; ++l) std::swap(at(irow, l), at(icolum, l));
      std::swap(b[irow], b[icolum]);
    }
    const double pivot = at(icolum, icolum);
    // Setting the pivot to 1 before the scaling leaves 1/pivot in its place, which builds the
    // inverse in the storage of a.
    at(icolum, icolum) = 1.0;
    for (int l = 0; l < n; ++l) at(icolum, l) = at(icolum, l) / pivot;
    b[icolum] = b[icolum] / pivot;

    // Clear the pivot column in every other row.
    for (int l1 = 0; l1 < n; ++l1) {
      if (l1 == icolum) continue;
      const double t = at(l1, icolum);
      // Zeroing first makes the update below store -t/pivot here, which is the inverse's entry for
      // this column.
      at(l1, icolum) = 0.0;
      for (int l = 0; l < n; ++l) at(l1, l) = at(l1, l) - at(icolum, l) * t;
      b[l1] = b[l1] - b[icolum] * t;
    }
  }
}

}  // namespace varnel7v
