/*
 * Spreads the residual between the reference anchors and a computed table over the whole grid. For
 * each temperature it interpolates the residuals of the two bracketing reference rows linearly in
 * log T. It then adds the column's excess over that interpolation, weighted by a ramp in log P.
 */
#include "correction.h"

#include "anchors.h"

namespace ktab_gen {

using varnel7v::ktab_logp;
using varnel7v::ktab_logt;
using varnel7v::ktab_np;
using varnel7v::ktab_nt;

Field residual_field(const Field& computed) {
  Field reference{};
  // Reference holds values only at anchor cells, so known is meaningful only on the rows and the
  // column.
  for (const Anchor& a : anchors()) reference[a.ip][a.it] = a.value;
  const auto known = [&](int ip, int it) {
    return reference[ip][it] - computed[ip][it];
  };
  const int col = anchor_column;
  Field r{};
  for (int it = 0; it < ktab_nt; ++it) {
    // The reference rows that bracket it (the outer rows are the table's ends).
    std::size_t k = 1;
    while (k + 1 < anchor_rows.size() && anchor_rows[k] < it) ++k;
    // For example, it = 10 gives lo = 0 and hi = 20, while it = 27 advances k to 2, giving lo = 20
    // and hi = 35.
    const int lo = anchor_rows[k - 1], hi = anchor_rows[k];
    const double w = (ktab_logt[it] - ktab_logt[lo]) / (ktab_logt[hi] - ktab_logt[lo]);
    const auto rows = [&](int ip) {
      return (1.0 - w) * known(ip, lo) + w * known(ip, hi);
    };
    // On a reference row, w is 0 or 1, so rows(col) equals known and m is zero.
    const double m = known(col, it) - rows(col);
    for (int ip = 0; ip < ktab_np; ++ip) {
      const double phi = ip >= col ? 1.0
                                   : (ktab_logp[ip] - ktab_logp[0]) /
                                         (ktab_logp[col] - ktab_logp[0]);
      r[ip][it] = rows(ip) + m * phi;
    }
  }
  return r;
}

}  // namespace ktab_gen
