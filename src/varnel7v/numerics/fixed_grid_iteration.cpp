#include "varnel7v/numerics/fixed_grid_iteration.h"

#include <algorithm>
#include <cstring>

#include "varnel7v/numerics/fixed_grid_operator.h"
#include "varnel7v/records/matxj.h"

namespace varnel7v::detail {

const SweepOperator& sweep_operator() {
  static const SweepOperator op = [] {
    SweepOperator o{};
    for (int k = 0; k < nxtau; ++k) {
      for (int m = 0; m < nxtau; ++m) {
        const float c = matxj.coefj[m][k];
        o.upper[k][m] = c;
        if (m <= k) o.lower[k / rows_per_group][m][k % rows_per_group] = c;
      }
    }
    return o;
  }();
  return op;
}

// The sweep's time is the latency of its dependent binary32 operations:
// each row's sum over m > k starts with the value corrected just before,
// so about 1300 additions and 51 divisions follow one another per sweep,
// whatever the order of the independent work around them.
int iterate_fixed_grid(GridFloats& xs, const GridFloats& xsbar,
                       const GridFloats& xalpha, const GridFloats& diag) {
  // Without scattering a sweep changes nothing; the one sweep that finds
  // this is skipped when its outcome is certain.
  bool absorbing = true;
  for (int k = 0; k < nxtau && absorbing; ++k)
    absorbing = absorbing_point(xs[k], xsbar[k], xalpha[k], diag[k]);
  if (absorbing) return 1;

  const SweepOperator& op = sweep_operator();
  int sweep = 0;
  bool changed = true;
  while (changed && sweep < max_sweeps) {
    ++sweep;
    changed = false;

    // Bottom to top, four rows at a time.  The sums over m <= k of a group
    // of rows use only values from before the sweep; they are formed just
    // ahead of the group, so that they run while the rows below are being
    // corrected.  Each row's sum is then completed over m > k with the
    // values corrected in this sweep.  The value just corrected is the
    // first to be added in the next row; it is carried in `below` rather
    // than read back from memory.
    float below = 0.0f;
    for (int group = row_groups - 1; group >= 0; --group) {
      const int first = group * rows_per_group;
      const int top = std::min(nxtau, first + rows_per_group);
      RowLanes lower = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int m = 0; m < top; ++m) {
        const RowLanes x = {xs[m], xs[m], xs[m], xs[m]};
        lower += op.lower[group][m] * x;
      }
      float partial[rows_per_group];
      std::memcpy(partial, &lower, sizeof lower);

      for (int k = top - 1; k >= first; --k) {
        float j = partial[k - first];
        const float* row = op.upper[k];
        if (k < nxtau - 1) {
          j += row[k + 1] * below;
          for (int m = k + 2; m < nxtau; ++m) j += row[m] * xs[m];
        }
        const float old = xs[k];
        const float delta = sweep_correction(j, xalpha[k], xsbar[k], old, diag[k]);
        if (exceeds_tolerance(delta, old)) changed = true;
        below = corrected_value(old, delta);
        xs[k] = below;
      }
    }
  }
  return sweep;
}

}  // namespace varnel7v::detail
