// The interpolation of coulff, split into its temperature half (a function
// of the model) and its frequency half, for the sources that take the
// factor at every depth.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/opacity/coulff_table.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/arrays.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

namespace detail {

// The temperature node of coulff's table and the offset from it at one
// depth for one charge: gamlog = 10.39638 - tlog / 1.15129 + log10 nz^4,
// igam = trunc(gamlog + 7) held to 1..10, p = gamlog - (igam - 7).
struct GauntRow {
  std::int32_t igam = 1;
  double p = 0.0;
};

inline GauntRow gaunt_row(double tlog, double z4) {
  const double gamlog = 10.39638 - tlog / 1.15129 + z4;
  GauntRow row;
  row.igam = clamped_trunc(gamlog + 7.0, 1, 10);
  row.p = gamlog - (row.igam - 7);
  return row;
}

// The factor at ln nu = freqlg: hvktlg = (freqlg - tlog) / 1.15129 -
// 20.63764, ihvkt = trunc(hvktlg + 9) held to 1..11, q = hvktlg - (ihvkt -
// 9), bilinear between the four nodes (linear extrapolation beyond the
// table; the indexes are clamped in floating point, so NaN and infinities
// give a NaN or infinite factor, never an index outside the table).
inline double gaunt_at(const GauntRow& row, double tlog, double freqlg) {
  const double hvktlg = (freqlg - tlog) / 1.15129 - 20.63764;
  const std::int32_t ihvkt = clamped_trunc(hvktlg + 9.0, 1, 11);
  const double p = row.p;
  const double q = hvktlg - (ihvkt - 9);
  const double* low = coulff_a[row.igam - 1];
  const double* high = coulff_a[row.igam];
  return (1.0 - p) * ((1.0 - q) * low[ihvkt - 1] + q * low[ihvkt]) +
         p * ((1.0 - q) * high[ihvkt - 1] + q * high[ihvkt]);
}

// log10 nz^4 for the charges nz = 1..6.
inline constexpr double z4log[6] = {0.0, 1.20412, 1.90849, 2.40824, 2.79588, 3.11261};

}  // namespace detail

// coulff's factors of charges 1 and 2 at every depth: the temperature
// halves per temperature structure, the factors per frequency point, so
// that the sources of one point (hop and he1op both take charge 1) form
// them once.
struct GauntCache {
  detail::ModelKey model;
  std::array<std::array<detail::GauntRow, max_depth>, 2> rows{};
  bool filled[2] = {false, false};
  double freq[2] = {0.0, 0.0};
  double freqlg[2] = {0.0, 0.0};
  level_arrays<2> gaunt{};
};

inline GauntCache gaunt_cache;

namespace detail {

// The factors of charge nz (1 or 2) at depths 0..nrhox-1 for the current
// frequency record and temperature structure (from gaunt_cache when it
// holds them).
const double* free_free_gaunts(int nz, int nrhox);

}  // namespace detail

}  // namespace varnel7v
