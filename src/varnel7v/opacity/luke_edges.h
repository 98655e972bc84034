// Photoionization edges of the LUKE group: N I, O I, Mg II, Si II and Ca II
// in thermal equilibrium.
//
// Each function returns, for depth point j (1 = top) and the current
// frequency (record freq), the sum over the species' edges at or below the
// frequency of cross-section times statistical weight times Boltzmann
// factor g exp(-E/kT) of the lower level (cm2): multiplied by the stage's
// number density over partition function it is the absorption coefficient
// without stimulated emission.  Edges are given by Seaton's form (Seaton
// 1958, MNRAS 118, 504)
//   sigma(nu) = sigma_T (a + (1 - a) r) r^s,  r = nu0 / nu,  nu >= nu0,
// or by power laws in nu (Kramers' nu^-3 for two of them); smooth fits
// without resonances.  Si II interpolates a table of the Boltzmann-weighted
// sum of its levels' cross-sections (si2_table.h).
//
// Level factors follow the temperature structure (itemp), edge values the
// frequency (freq); both kept in the caches below, which start empty.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// Seaton's form at frequency `freq` (Hz): edge nu0 = freq0 (Hz), threshold
// cross-section xsect (cm2), shape a; the power is applied as r^(k/2),
// k = int(2 power + 0.01) (so whole and half-whole powers are exact).
// No threshold test: the caller adds the edge only for freq >= freq0.
double seaton_cross_section(double freq, double freq0, double xsect,
                            double power, double a);

// The same at the current frequency of record freq.
double seaton(double freq0, double xsect, double power, double a);

struct N1opCache {
  bool filled = false;  // level factors for itemp1
  std::int32_t itemp1 = 0;
  depth_array c1130{}, c1020{};
  double freq1 = std::numeric_limits<double>::quiet_NaN();  // edge values for freq1
  double x853 = 0.0, x1020 = 0.0, x1130 = 0.0;
};

struct O1opCache {
  double freq1 = std::numeric_limits<double>::quiet_NaN();
  double x911 = 0.0;
};

struct Mg2opCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  depth_array c1169{};
  double freq1 = std::numeric_limits<double>::quiet_NaN();
  double x824 = 0.0, x1169 = 0.0;
};

struct Ca2opCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  depth_array c1218{}, c1420{};
  double freq1 = std::numeric_limits<double>::quiet_NaN();
  double x1044 = 0.0, x1218 = 0.0, x1420 = 0.0;
};

// si2op: the temperature node nt (1..5) and the fraction dt per depth, and
// the table interpolated to the current frequency at the six temperature
// nodes.
struct Si2opCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  std::array<std::int32_t, max_depth> nt{};
  depth_array dt{};
  double freq1 = std::numeric_limits<double>::quiet_NaN();
  std::array<double, 6> x{};
};

inline N1opCache n1op_cache;
inline O1opCache o1op_cache;
inline Mg2opCache mg2op_cache;
inline Ca2opCache ca2op_cache;
inline Si2opCache si2op_cache;

// N I: ground 2p3 4S (edge 853 A) and the excited 2D (1020 A, 2.384 eV) and
// 2P (1130 A, 3.575 eV).
double n1op(std::int32_t j);
// O I: ground 2p4 3P (edge 911 A).
double o1op(std::int32_t j);
// Mg II: ground 3s 2S (824 A) and 3p 2P (1169 A, 4.43 eV, Kramers).
double mg2op(std::int32_t j);
// Si II: the table of si2_table.h, interpolated linearly in ln nu between
// its frequency nodes and in ln T between its temperature nodes (10000 to
// 20000 K, extrapolated linearly outside, also below its lowest frequency).
double si2op(std::int32_t j);
// Ca II: ground 4s 2S (1044 A, Kramers), 3d 2D (1218 A, 1.697 eV) and 4p 2P
// (1420 A, 3.142 eV).
double ca2op(std::int32_t j);

}  // namespace varnel7v
