// Floating-point values turned into table indexes.
//
// Converting a double to an integer is undefined when the value (after
// truncation) does not fit the integer type, which NaN, infinities and far
// out-of-range arguments do.  Every index the library derives from a
// temperature, a frequency or a wavenumber goes through these helpers: the
// decision is made in double precision and the value is clamped before it
// is converted, so in-range arguments give exactly what a plain truncation
// gives.
#pragma once

#include <cmath>
#include <cstdint>

namespace varnel7v {

// trunc(x) clamped to [lo, hi]; NaN gives lo.  The caller decides what a
// NaN argument means for its result (usually a NaN result from the NaN
// value itself, read at a valid index).
inline std::int32_t clamped_trunc(double x, std::int32_t lo, std::int32_t hi) {
  if (!(x >= lo)) return lo;  // also NaN
  if (x >= hi) return hi;
  return static_cast<std::int32_t>(x);
}

// floor(x) clamped to [lo, hi]; NaN gives lo.
inline std::int32_t clamped_floor(double x, std::int32_t lo, std::int32_t hi) {
  return clamped_trunc(std::floor(x), lo, hi);
}

// True when trunc(x) is a valid 32-bit integer (false for NaN and
// infinities).
inline bool fits_int32(double x) {
  return x > -2147483649.0 && x < 2147483648.0;
}

}  // namespace varnel7v
