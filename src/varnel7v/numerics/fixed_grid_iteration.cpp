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
// values from before the sweep, so it is formed for all rows at once,
// four rows per vector, each lane adding its own terms in increasing m
// (the zeros above the diagonal add nothing: x + 0 = x exactly).  The part
// m > k follows the corrections up the grid one row at a time.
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
  const SweepOperator& op = sweep_operator();
  int sweep = 0;
  bool changed = true;
  while (changed && sweep < max_sweeps) {
    ++sweep;
    changed = false;

    // Sums over m <= k for every row, from the values before the sweep.
    float partial[blocks * lane_count];
    for (int block = blocks - 1; block >= 0; --block) {
      Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
      const int top = std::min(nxtau, (block + 1) * lane_count);
      for (int m = 0; m < top; ++m) {
        const Lanes x = {xs[m], xs[m], xs[m], xs[m]};
        sum += op.lower[block][m] * x;
      }
      std::memcpy(&partial[block * lane_count], &sum, sizeof sum);
    }

    // Bottom to top: complete J(k) with the values corrected below k.  The
    // value just corrected is the first to be added in the next row; it is
    // carried in `below` rather than read back from memory.
    const int last = nxtau - 1;
    float below = 0.0f;
    for (int k = last; k >= 0; --k) {
      float j = partial[k];
      const float* row = op.upper[k];
      if (k < last) {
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
  return sweep;
}

}  // namespace varnel7v::detail
