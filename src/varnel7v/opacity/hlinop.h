// Hydrogen lines with Stark profiles: bhyd.ahline and bhyd.shline.
//
// At each frequency the series whose limit lies just above it is taken
// (Lyman, Balmer, Paschen or Brackett: lower level n = 1..4; nothing beyond
// the Lyman limit, beyond the Brackett series, or redward of 2e15 Hz in the
// Lyman and 4.44e14 Hz in the Balmer series), and the Stark profiles
// (stark.h) of the two upper levels around the frequency are summed; from
// upper level 7 on, six levels, and in the Brackett series near its first
// lines also Paschen alpha.  Where those levels lie above the last level
// that the plasma leaves distinct,
//   mlast = int(1100 / Ne^0.133333333)   (Inglis & Teller 1939, ApJ 90, 439,
//                                         with their exponent 2/15),
// the lines have merged into a continuum, and the bound-free cross-section
// of the lower level at the series limit (the hydrogen continuum's coulx)
// stands in for them.  Populations: the lower level's LTE population per
// gram times its departure coefficient,
//   bolt(n) = 2 n^2 exp(-(13.595 - 13.595/n^2)/kT) b_n N(H I)/U / rho,
// and the absorption carries 1 - exp(-h nu/kT) b_m/b_n; the source function
// is the non-LTE line source function of the levels, the Planck function
// when every b is 1.  Where the summed absorption is 0 (no neutral hydrogen,
// or profiles below the smallest number) the source function stays 0.
//
// Reads freq (freq, ehvkt, stim, bnu), temp (tkev, hkt, itemp), state (xne,
// rho), rhox (nrhox) and bhyd (bhyd levels 1..6, xnfph(1)); writes ahline
// and shline at depths 1..nrhox.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

// Kept for the temperature structure itemp1 (empty until the first call):
// the last distinct upper level and the lower levels' populations per gram
// bolt[n - 1] per depth, taken at the first call after itemp changes, also
// when that frequency adds nothing.
struct HlinopCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  std::array<std::int32_t, max_depth> mlast{};
  std::array<depth_array, 4> bolt{};
};

inline HlinopCache hlinop_cache;

// The largest upper level the source works with.  Level numbers are formed
// in double precision and clamped to it before they are converted, so that
// a frequency at a series limit (where the level number is infinite) and an
// electron density of 0 give defined levels; every level below it (all
// ordinary inputs) comes out as a plain truncation gives it.
inline constexpr std::int32_t hydrogen_level_cap = 1 << 30;

// The series at frequency `freq` (Hz): its lower level n (0 when the source
// adds nothing there) and mfreq, the upper level of the series line at or
// just below the frequency (hydrogen_level_cap at and beyond the limit).
struct HydrogenSeries {
  std::int32_t n = 0;
  std::int32_t mfreq = 0;
};
HydrogenSeries hydrogen_series(double freq);

// The last distinct upper level at electron density xne (cm-3):
// int(1100 / xne^0.133333333), hydrogen_level_cap for xne = 0, 0 for a
// negative or NaN density.
std::int32_t hydrogen_last_level(double xne);

// The lines of `series` at depths 1..nrhox, with sigma_limit the bound-free
// cross-section (cm2) of lower level series.n at the series limit, for the
// merged lines: the depth loop of hlinop.
void add_hydrogen_lines(const HydrogenSeries& series, double sigma_limit);

// The routine.
void hlinop();

}  // namespace varnel7v
