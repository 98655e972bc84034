#include "varnel7v/numerics/block_kernels.h"

#include <algorithm>
#include <cstring>

#include "varnel7v/numerics/fixed_grid_operator.h"
#include "varnel7v/numerics/piecewise_fit.h"

namespace varnel7v::detail {

namespace {

constexpr int L = block_points;
using D = DoubleLanes;
using F = FloatLanes;

// The brackets of map1 for the fixed grid in every lane: l[k][p] is the
// 1-based bracket of grid point k in lane p, or n + 1 where the point lies
// at or beyond the lane's last depth.
struct Brackets {
  std::array<std::array<int, L>, nxtau> l;
  std::array<bool, max_depth + 2> used{};  // whether any lane uses bracket l
  int highest = 2;                         // the highest bracket used, n + 1 aside
};

Brackets find_brackets(const DepthLanes& taunu, int n) {
  Brackets br;
  std::array<double, max_depth> xold;
  for (int p = 0; p < L; ++p) {
    for (int j = 0; j < n; ++j) xold[j] = taunu[j][p];
    int l = 2;
    for (int k = 0; k < nxtau; ++k) {
      const bool beyond = map1_advance(xold.data(), n, xtau8[k], l);
      const int bracket = beyond ? n + 1 : l;
      br.l[k][p] = bracket;
      br.used[bracket] = true;
      if (!beyond) br.highest = std::max(br.highest, l);
    }
  }
  return br;
}

}  // namespace

// The pieces are map1's: a chord in brackets 2 and 3, in the brackets
// above the blend of the parabolas from above (back) and from below
// (forward), in the last bracket the parabola from above alone, beyond the
// last depth the last chord.  Each piece depends on its bracket alone, so
// it is formed once per bracket for all lanes, and a parabola formed as
// the forward one of a bracket serves as the back one of the next, as in
// map1.  Brackets that no lane uses are skipped.
void map_onto_fixed_grid(const DepthLanes& taunu, int n, int maps,
                         const DepthLanes* const f[],
                         GridDoubleLanes* const fnew[]) {
  const Brackets br = find_brackets(taunu, n);
  const auto& x = taunu;
  std::array<Piece<D>, max_depth + 2> pieces;  // by bracket
  for (int t = 0; t < maps; ++t) {
    const DepthLanes& fold = *f[t];
    Piece<D> forward;
    int forward_of = 0;  // the bracket `forward` was formed for
    for (int l = 2; l <= br.highest; ++l) {
      if (!br.used[l]) continue;
      Piece<D>& piece = pieces[l];
      if (l <= 3) {
        piece = chord(x[l - 2], x[l - 1], fold[l - 2], fold[l - 1], Anchor::right);
      } else {
        const Piece<D> back =
            (forward_of == l - 1 && l >= 5)
                ? forward
                : map1_parabola(x[l - 3], x[l - 2], x[l - 1], fold[l - 3],
                                fold[l - 2], fold[l - 1]);
        if (l == n) {
          piece = back;
        } else {
          forward = map1_parabola(x[l - 2], x[l - 1], x[l], fold[l - 2],
                                  fold[l - 1], fold[l]);
          forward_of = l;
          piece = map1_blend(forward, back);
        }
      }
    }
    if (br.used[n + 1])
      pieces[n + 1] = chord(x[n - 2], x[n - 1], fold[n - 2], fold[n - 1], Anchor::right);

    GridDoubleLanes& out = *fnew[t];
    for (int k = 0; k < nxtau; ++k) {
      const double xk = xtau8[k];
      for (int p = 0; p < L; ++p) {
        const Piece<D>& piece = pieces[br.l[k][p]];
        out[k][p] = piece.a[p] + (piece.b[p] + piece.c[p] * xk) * xk;
      }
    }
  }
}

// The one-point sweep (fixed_grid_iteration.cpp) with a block of points in
// place of each value: the same groups of four rows, the same sums in the
// same order, lane by lane.  A lane corrects its values only while it is
// active; it stops after the first sweep in which no correction of its own
// exceeded the tolerance.  The block is held as chunks of four lanes, so
// that a row's sum runs as four independent chains in registers.
LaneCounts iterate_fixed_grid_block(GridFloatLanes& xs_lanes,
                                    const GridFloatLanes& xsbar_lanes,
                                    const GridFloatLanes& xalpha_lanes,
                                    const GridFloatLanes& diag_lanes,
                                    FloatMask active_lanes) {
  using Chunks = std::array<FloatChunk, block_chunks>;
  using Masks = std::array<FloatChunkMask, block_chunks>;
  static_assert(sizeof(Chunks) == sizeof(FloatLanes));
  std::array<Chunks, nxtau> xs, xsbar, xalpha, diag;
  std::memcpy(xs.data(), xs_lanes.data(), sizeof xs);
  std::memcpy(xsbar.data(), xsbar_lanes.data(), sizeof xsbar);
  std::memcpy(xalpha.data(), xalpha_lanes.data(), sizeof xalpha);
  std::memcpy(diag.data(), diag_lanes.data(), sizeof diag);
  Masks active, absorbing;
  std::memcpy(active.data(), &active_lanes, sizeof active);
  absorbing = active;
  for (int k = 0; k < nxtau; ++k)
    for (int q = 0; q < block_chunks; ++q)
      absorbing[q] &= absorbing_point(xs[k][q], xsbar[k][q], xalpha[k][q], diag[k][q]);

  LaneCounts sweeps{};
  auto lane = [](const Masks& m, int p) { return m[p / 4][p % 4] != 0; };
  auto any = [](const Masks& m) {
    for (const FloatChunkMask& c : m)
      if (any_lane(c)) return true;
    return false;
  };
  for (int p = 0; p < L; ++p)
    if (lane(absorbing, p)) sweeps[p] = 1;
  for (int q = 0; q < block_chunks; ++q) active[q] &= ~absorbing[q];

  const SweepOperator& op = sweep_operator();
  int sweep = 0;
  while (any(active) && sweep < max_sweeps) {
    ++sweep;
    for (int p = 0; p < L; ++p)
      if (lane(active, p)) sweeps[p] = sweep;
    Masks changed{};

    for (int group = row_groups - 1; group >= 0; --group) {
      const int first = group * rows_per_group;
      const int top = std::min(nxtau, first + rows_per_group);
      // The sums over m <= k of the group's rows, chunk by chunk.
      Chunks lower[rows_per_group];
      for (int q = 0; q < block_chunks; ++q) {
        FloatChunk sum[rows_per_group] = {};
        for (int m = 0; m < top; ++m) {
          const FloatChunk x = xs[m][q];
#pragma GCC unroll 4
          for (int r = 0; r < rows_per_group; ++r) sum[r] += op.lower[group][m][r] * x;
        }
        for (int r = 0; r < rows_per_group; ++r) lower[r][q] = sum[r];
      }
      for (int k = top - 1; k >= first; --k) {
        Chunks j = lower[k - first];
        const float* row = op.upper[k];
        for (int m = k + 1; m < nxtau; ++m) {
          const float c = row[m];
#pragma GCC unroll 4
          for (int q = 0; q < block_chunks; ++q) j[q] += c * xs[m][q];
        }
#pragma GCC unroll 4
        for (int q = 0; q < block_chunks; ++q) {
          const FloatChunk old = xs[k][q];
          const FloatChunk delta =
              sweep_correction(j[q], xalpha[k][q], xsbar[k][q], old, diag[k][q]);
          changed[q] |= exceeds_tolerance(delta, old);
          xs[k][q] = select(active[q], corrected_value(old, delta), old);
        }
      }
    }
    for (int q = 0; q < block_chunks; ++q) active[q] &= changed[q];
  }
  std::memcpy(xs_lanes.data(), xs.data(), sizeof xs);
  return sweeps;
}

}  // namespace varnel7v::detail
