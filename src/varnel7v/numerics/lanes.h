// Vector lanes: the frequency points of a block side by side, one point
// per lane.
//
// A lane computes with exactly the binary32 or binary64 operations of the
// one-point code, in the same order: the vector types below apply every
// arithmetic operation lane by lane with IEEE rounding (the build forbids
// fused multiply-adds and reassociation), so a lane's result is the
// one-point result bit for bit.  The helpers are written once for a scalar
// and for a block of lanes, so that the formulas built on them are too.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace varnel7v::detail {

// Points per block.  The fixed-grid sweep, whose time is the latency of
// its chain of binary32 additions, runs four chains side by side in
// registers of four lanes each (the baseline processor's); the binary64
// parts are bound by the throughput of the divisions.
inline constexpr int block_points = 16;

using DoubleLanes =
    double __attribute__((vector_size(sizeof(double) * block_points)));
using FloatLanes =
    float __attribute__((vector_size(sizeof(float) * block_points)));
// Results of comparisons: all bits set in a lane where the comparison holds.
using DoubleMask = std::int64_t
    __attribute__((vector_size(sizeof(std::int64_t) * block_points)));
using FloatMask = std::int32_t
    __attribute__((vector_size(sizeof(std::int32_t) * block_points)));

// Four binary32 lanes, the width every x86-64 processor holds in one
// register, and the block as such chunks.
using FloatChunk = float __attribute__((vector_size(16)));
using FloatChunkMask = std::int32_t __attribute__((vector_size(16)));
inline constexpr int block_chunks = block_points / 4;

// Two binary64 lanes, one register of every x86-64 processor: two tables
// on the same abscissae interpolated side by side.
using DoublePair = double __attribute__((vector_size(sizeof(double) * 2)));
using DoublePairMask =
    std::int64_t __attribute__((vector_size(sizeof(std::int64_t) * 2)));

// |x|: the sign bit cleared, as std::fabs does (also for a NaN).
inline double lane_abs(double x) { return std::fabs(x); }
inline float lane_abs(float x) { return std::fabs(x); }
inline DoubleLanes lane_abs(const DoubleLanes& x) {
  return (DoubleLanes)((DoubleMask)x & std::numeric_limits<std::int64_t>::max());
}
inline DoublePair lane_abs(const DoublePair& x) {
  return (DoublePair)((DoublePairMask)x &
                      std::numeric_limits<std::int64_t>::max());
}
inline FloatLanes lane_abs(const FloatLanes& x) {
  return (FloatLanes)((FloatMask)x & std::numeric_limits<std::int32_t>::max());
}
inline FloatChunk lane_abs(const FloatChunk& x) {
  return (FloatChunk)((FloatChunkMask)x & std::numeric_limits<std::int32_t>::max());
}

// `yes` where the condition holds, else `no`; for a scalar condition as ?:.
template <class C, class T>
T select(const C& condition, const T& yes, const T& no) {
  return condition ? yes : no;
}

// std::max and std::min lane by lane, NaN included: max(a, b) is
// (a < b) ? b : a, min(a, b) is (b < a) ? b : a.
template <class T>
T lane_max(const T& a, const T& b) {
  return select(a < b, b, a);
}
template <class T>
T lane_min(const T& a, const T& b) {
  return select(b < a, b, a);
}

// A value in every lane (a scalar stays a scalar).
template <class T, class S>
T broadcast(S value) {
  return T{} + value;
}

// Rounding binary64 to binary32, and widening back (exact).
inline float to_float(double x) { return static_cast<float>(x); }
inline FloatLanes to_float(const DoubleLanes& x) {
  return __builtin_convertvector(x, FloatLanes);
}
inline double to_double(float x) { return x; }
inline DoubleLanes to_double(const FloatLanes& x) {
  return __builtin_convertvector(x, DoubleLanes);
}

// A condition found in binary64 lanes, for a choice between binary32
// lanes.
inline bool to_float_mask(bool m) { return m; }
inline FloatMask to_float_mask(const DoubleMask& m) {
  return __builtin_convertvector(m, FloatMask);
}

// Whether the condition holds in any lane.
inline bool any_lane(bool m) { return m; }
template <class M>
bool any_lane(const M& m) {
  for (std::size_t p = 0; p < sizeof m / sizeof m[0]; ++p)
    if (m[p] != 0) return true;
  return false;
}

}  // namespace varnel7v::detail
