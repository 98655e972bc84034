// The fixed-grid iteration's operator and the correction of one point, as
// the one-point sweep and the sweep of a block of points share them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/lanes.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/matxj.h"

namespace varnel7v::detail {

// The floor of the source function: the binary32 value nearest 1e-38.  It
// lies below 1e-38 and the next binary32 value above it, so flooring a
// binary32 value at 1e-38 in binary64 and rounding back is the same as
// taking the binary32 maximum with this floor.
inline constexpr float floor_value = static_cast<float>(source_function_floor);
static_assert(static_cast<double>(floor_value) < source_function_floor);
static_assert(static_cast<double>(std::bit_cast<float>(
                  std::bit_cast<std::uint32_t>(floor_value) + 1u)) >
              source_function_floor);

inline constexpr float sweep_tolerance = 1e-5f;
inline constexpr int max_sweeps = 51;

// The operator in the two orders a sweep reads it.  Every row sum runs in
// increasing m; a sweep splits it at the diagonal.  The part m <= k uses
// values from before the sweep, so it is formed four rows at a time, each
// of the four adding its own terms in increasing m (the zeros above the
// diagonal add nothing: a sum that starts at +0 is never -0, and
// x + 0 = x).  The part m > k follows the corrections up the grid one row
// at a time.
using RowLanes = float __attribute__((vector_size(16)));
inline constexpr int rows_per_group = 4;
inline constexpr int row_groups = (nxtau + rows_per_group - 1) / rows_per_group;

struct SweepOperator {
  RowLanes lower[row_groups][nxtau];  // [group of rows k][m]: coefj(k,m), m <= k
  float upper[nxtau][nxtau];          // [k][m]: coefj(k,m)
};

// Copied from the record matxj once: the operator is constant.
const SweepOperator& sweep_operator();

// The correction of point k in a sweep, from J(k):
//   delta = (J(k) alpha(k) + xsbar(k) - xs(k)) / diag(k).
template <class F>
F sweep_correction(const F& j, const F& xalpha, const F& xsbar, const F& old,
                   const F& diag) {
  return (j * xalpha + xsbar - old) / diag;
}

// Whether a correction counts against convergence.
template <class F>
auto exceeds_tolerance(const F& delta, const F& old) {
  return lane_abs(delta / old) > sweep_tolerance;
}

// The corrected value, floored.
template <class F>
F corrected_value(const F& old, const F& delta) {
  return lane_max(old + delta, F{} + floor_value);
}

// Whether a sweep can change nothing at point k: no scattering, the
// thermal term equal to the start value, and values small enough that J
// (at most 51 times the largest value) cannot overflow, so that
// J alpha = 0 and delta = 0.
template <class F>
auto absorbing_point(const F& xs, const F& xsbar, const F& xalpha,
                     const F& diag) {
  // Masks combine with & (a lane's mask is all bits set or none; for a
  // scalar, bools).
  return (xalpha == 0.0f) & (diag == 1.0f) & (xsbar == xs) &
         (xs >= floor_value) & (xs <= 1e36f);
}

// Source function, scattering fraction, diagonal and thermal term of the
// fixed-grid iteration from the model's values mapped onto the grid (D is
// double or DoubleLanes, F float or FloatLanes).  Grid points above the
// first model depth take the values of the first depth.
template <class D, class F>
void set_up_fixed_grid(const D& snubar0, const D& alpha0, const D& taunu0,
                       const D* xsbar8, const D* xalpha8, F* xs, F* xsbar,
                       F* xalpha, F* diag) {
  const D floor = broadcast<D>(source_function_floor);
  const D zero{}, one = broadcast<D>(1.0);
  const D sbar_above = lane_max(snubar0, floor);
  const D alpha_above = lane_min(lane_max(alpha0, zero), one);
  for (int l = 0; l < nxtau; ++l) {
    const auto above = xtau8[l] < taunu0;
    const F alpha = to_float(
        select(above, alpha_above, lane_min(lane_max(xalpha8[l], zero), one)));
    const F sbar = to_float(select(above, sbar_above, lane_max(xsbar8[l], floor)));
    xalpha[l] = alpha;
    xs[l] = sbar;
    diag[l] = 1.0f - alpha * matxj.coefj[l][l];
    xsbar[l] = (1.0f - alpha) * sbar;
  }
}

// A surface moment: weights applied to the fixed-grid source function,
// summed in binary32 in increasing m, widened to binary64.
template <class F>
auto surface_sum(const std::array<float, nxtau>& weight, const F* s) {
  F sum{};
  for (int m = 0; m < nxtau; ++m) sum += weight[m] * s[m];
  return to_double(sum);
}

}  // namespace varnel7v::detail
