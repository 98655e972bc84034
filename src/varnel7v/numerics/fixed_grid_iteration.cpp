#include "varnel7v/numerics/fixed_grid_iteration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "varnel7v/records/matxj.h"

namespace varnel7v::detail {
namespace {

// The floor of the source function: the binary32 value nearest 1e-38.  It
// lies below 1e-38 and the next binary32 value above it, so flooring a
// binary32 value at 1e-38 in binary64 and rounding back is the same as
// taking the binary32 maximum with this floor.
constexpr float floor_value = static_cast<float>(1e-38);
static_assert(static_cast<double>(floor_value) < 1e-38);
static_assert(static_cast<double>(std::bit_cast<float>(
                  std::bit_cast<std::uint32_t>(floor_value) + 1u)) > 1e-38);

constexpr float tolerance = 1e-5f;
constexpr int max_sweeps = 51;

// The operator in the two orders a sweep reads it.  Every row sum runs in
// increasing m; a sweep splits it at the diagonal.  The part m <= k uses
// values from before the sweep, so it is formed four rows per vector, each
// lane adding its own terms in increasing m (the zeros above the diagonal
// add nothing: a sum that starts at +0 is never -0, and x + 0 = x).  The
// part m > k follows the corrections up the grid one row at a time.
//
// The sweep's time is the latency of its dependent binary32 operations:
// each row's sum over m > k starts with the value corrected just before,
// so about 1300 additions and 51 divisions follow one another per sweep,
// whatever the order of the independent work around them.
using Lanes = float __attribute__((vector_size(16)));
constexpr int lane_count = 4;
constexpr int blocks = (nxtau + lane_count - 1) / lane_count;

struct SweepOperator {
  Lanes lower[blocks][nxtau];  // [block of rows k][m]: coefj(k,m), m <= k
  float upper[nxtau][nxtau];   // [k][m]: coefj(k,m)
};

// Copied from the record once: the operator is constant.
const SweepOperator& sweep_operator() {
  static const SweepOperator op = [] {
    SweepOperator o{};
    for (int k = 0; k < nxtau; ++k) {
      for (int m = 0; m < nxtau; ++m) {
        const float c = matxj.coefj[m][k];
        o.upper[k][m] = c;
        if (m <= k) o.lower[k / lane_count][m][k % lane_count] = c;
      }
    }
    return o;
  }();
  return op;
}

}  // namespace

int iterate_fixed_grid(GridFloats& xs, const GridFloats& xsbar,
                       const GridFloats& xalpha, const GridFloats& diag) {
  // Without scattering a sweep changes nothing: J(k) alpha(k) is 0 for a
  // finite J, and delta = (xsbar - xs) / 1 = 0.  The one sweep that finds
  // this is skipped when its outcome is certain: no scattering, the
  // thermal term equal to the start value, and values small enough that
  // J (at most 51 times the largest value) cannot overflow.
  bool absorbing = true;
  for (int k = 0; k < nxtau && absorbing; ++k) {
    absorbing = xalpha[k] == 0.0f && diag[k] == 1.0f && xsbar[k] == xs[k] &&
                xs[k] >= floor_value && xs[k] <= 1e36f;
  }
  if (absorbing) return 1;

  const SweepOperator& op = sweep_operator();
  int sweep = 0;
  bool changed = true;
  while (changed && sweep < max_sweeps) {
    ++sweep;
    changed = false;

    // Bottom to top, four rows at a time.  The sums over m <= k of a block
    // of rows use only values from before the sweep; they are formed just
    // ahead of the block, so that they run while the rows below are being
    // corrected.  Each row's sum is then completed over m > k with the
    // values corrected in this sweep.  The value just corrected is the
    // first to be added in the next row; it is carried in `below` rather
    // than read back from memory.
    float below = 0.0f;
    for (int block = blocks - 1; block >= 0; --block) {
      const int first = block * lane_count;
      const int top = std::min(nxtau, first + lane_count);
      Lanes lower = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int m = 0; m < top; ++m) {
        const Lanes x = {xs[m], xs[m], xs[m], xs[m]};
        lower += op.lower[block][m] * x;
      }
      float partial[lane_count];
      std::memcpy(partial, &lower, sizeof lower);

      for (int k = top - 1; k >= first; --k) {
        float j = partial[k - first];
        const float* row = op.upper[k];
        if (k < nxtau - 1) {
          j += row[k + 1] * below;
          for (int m = k + 2; m < nxtau; ++m) j += row[m] * xs[m];
        }
        const float old = xs[k];
        const float delta = (j * xalpha[k] + xsbar[k] - old) / diag[k];
        if (std::abs(delta / old) > tolerance) changed = true;
        below = std::max(old + delta, floor_value);
        xs[k] = below;
      }
    }
  }
  return sweep;
}

}  // namespace varnel7v::detail
