// Cross-sections and Gaunt factors of hydrogen-like ions, for the hydrogen
// and helium continua, the hot ions, the hydrogen lines and the hydrogen
// statistical equilibrium.
#pragma once

#include <cstdint>

namespace varnel7v {

// Photoionization cross-section (cm2) of level n (all its sublevels when
// l >= n or n > 6, sublevel l when l < n <= 6) of a hydrogen-like ion whose
// effective nuclear charge squared is zeff2, at the frequency freq (Hz); 0
// below the level's edge.  The cross-section is the hydrogen one at the
// frequency freq / zeff2, divided by zeff2.
//
// Interpolated linearly in log10 sigma against log10 nu, in binary32, from
// the exact non-relativistic hydrogenic cross-sections (reduced mass of
// hydrogen) of xkarsas_table.h: 29 points per level from the edge to
// 10^4 Rydberg above it, levels 1..15 as a whole (the mean over the
// sublevels weighted by 2l + 1) and the sublevels of levels 1..6.  Above
// level 15 the level's own frequencies with the cross-sections of level 15
// at the same photoelectron energy.  Beyond the last point the last
// interval extrapolates.
//
// n >= 1 and l >= 0: any other value ends the run with a diagnostic.
double xkarsas(double freq, double zeff2, std::int32_t n, std::int32_t l);

// Thermally averaged free-free Gaunt factor of an ion of charge nz (1..6)
// at depth j (1..99) for the current frequency: bilinear in
// 2 log10 gamma^2 = 10.39638 - 2 log10 T + log10 nz^4 and
// 2 log10 u = 2 log10 (nu / T) - 20.63764 (gamma^2 = nz^2 Ry / kT,
// u = h nu / kT) between the nodes of coulff_table.h (van Hoof et al.
// 2014, MNRAS 444, 420), extrapolated linearly beyond them.  Reads
// temp.tlog(j) and freq.freqlg.  A charge or depth outside its range ends
// the run with a diagnostic.
double coulff(std::int32_t j, std::int32_t nz);

// Bound-free cross-section (cm2) of level n of a hydrogen-like ion of
// nuclear charge z at the frequency freq (Hz): Kramers' law
// 2.815e29 z^4 / (n^5 freq^3), times for n <= 6 the bound-free Gaunt factor
// a(n) + (b(n) + c(n) z^2/freq) z^2/freq fitted to the exact values; 0
// below the edge z^2 3.28805e15 / n^2 Hz.  n >= 1, else the run ends with a
// diagnostic.
double coulx(std::int32_t n, double freq, double z);

// The fit of coulx: a, b, c for levels 1..6 ([n - 1]).
inline constexpr double coulx_a[6] = {0.9916, 1.105, 1.101, 1.101, 1.102, 1.0986};
inline constexpr double coulx_b[6] = {2.719e13, -2.375e14, -9.863e13,
                                      -5.765e13, -3.909e13, -2.704e13};
inline constexpr double coulx_c[6] = {-2.268e30, 4.077e28, 1.035e28,
                                      4.593e27, 2.371e27,  1.229e27};

}  // namespace varnel7v
