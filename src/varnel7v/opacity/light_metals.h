// Bound-free absorption of the neutral light metals C I, Mg I, Al I and
// Si I, members of the COOL group, with departure coefficients.
//
// Each level k of the neutral atom with its threshold wavenumber T_k (the
// ionization edge seen from that level, cm-1), excitation energy E_k (cm-1),
// statistical weight g_k and cross-section x_k(nu) (cm2) that the current
// wavenumber reaches adds, per depth,
//   A_k = x_k g_k exp(-E_k hc/kT) (b_k - b_ion exp(-h nu/kT))
// to the absorption sum H and
//   A_k B_nu (1 - exp(-h nu/kT)) / (b_k / b_ion - exp(-h nu/kT))
// to the emission sum S, starting from H = 1e-30 and S = 0 (so H stays
// positive in LTE); b_k is the level's departure coefficient and b_ion that
// of the ion's ground level.  A level whose A is exactly 0 adds nothing to
// S, so that b_k = b_ion exp(-h nu/kT), where A and the denominator vanish
// together, gives no NaN.  The levels are visited in increasing T; the
// first threshold above the current wavenumber ends the sum (a wavenumber
// that is not a number reaches every level).  The absorption per gram is
// H times the number density over partition function of the neutral stage
// (xnfpc, xnfpmg, xnfpal, xnfpsi, stage 1) over rho, and the source
// function S / H.  With every departure coefficient 1 the source function
// is the Planck function wherever a level contributes.
//
// Cross-sections: power laws in r = T / nu with Fano-type profiles
//   F(W0, w, p, q) = (p e + q) / (e^2 + 1),  e = 2 (nu - W0) / w,
// for the autoionizing resonances of C I and Si I.  Far beyond the
// thresholds they are extrapolations: the Si I 1D fit (a resonance with
// p < 0) turns negative from 2.27e6 cm-1 on, and is kept as it stands;
// that far ultraviolet never matters in a cool atmosphere.
//
// Records read: freq (waveno, ehvkt, stim, bnu), temp (hckt, itemp), state
// (rho), rhox (nrhox), and bc (bc1 levels 1..14, bc2 level 1, xnfpc stage 1),
// bmg (bmg1 1..8, bmg2 1, xnfpmg 1), bal (bal1 1..9, bal2 1, xnfpal 1),
// bsi (bsi1 1..11, bsi2 1, xnfpsi 1).  Written at depths 1..nrhox:
//   c1op:  ac1 = H N / rho; sc1 = S / H where H > 0 (elsewhere unchanged);
//   mg1op: amg1, smg1 likewise; al1op: aal1, sal1 likewise;
//   si1op: asi1, and ssi1 = S / H where H > 0, the Planck function elsewhere.
// The Boltzmann factors of the levels are kept and recomputed only when
// itemp (or nrhox) changes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/level_sum.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

// Number of rows of each atom's level table (levels met at more than one
// threshold have a row per threshold).
inline constexpr int c1_rows = 21;
inline constexpr int mg1_rows = 10;
inline constexpr int al1_rows = 10;
inline constexpr int si1_rows = 18;

// The Boltzmann factors exp(-E hc/kT) of every row of the four tables at
// every depth, [row][depth], for the temperature structure that model
// holds: they depend on the model alone, and every frequency point of the
// model uses them.
struct LightMetalsCache {
  detail::ModelKey model;
  std::array<depth_array, c1_rows> c1{};
  std::array<depth_array, mg1_rows> mg1{};
  std::array<depth_array, al1_rows> al1{};
  std::array<depth_array, si1_rows> si1{};
};
inline LightMetalsCache light_metals_cache;

// The factors of the current frequency per depth that the level sum uses.
struct FrequencyFactors {
  const depth_array& ehvkt;  // exp(-h nu/kT)
  const depth_array& stim;   // 1 - exp(-h nu/kT)
  const depth_array& bnu;    // Planck function
};

// One level that the current wavenumber reaches.
struct LevelTerm {
  int row = 0;     // row of the atom's table, 0-based
  int level = 0;   // departure-coefficient level of the record, 0-based
  double g = 0.0;  // statistical weight
  double x = 0.0;  // cross-section, cm2
  // The Si I 1S and 1D terms, with the Boltzmann and departure factor B
  // formed first: A = x B / 3, B = g exp(-E hc/kT) (b_k - b_ion ehvkt).
  bool thirds = false;
};

// The levels of one neutral atom that a wavenumber reaches, in increasing
// threshold (terms with cross-section 0 are left out: they add nothing).
struct LevelTerms {
  std::array<LevelTerm, c1_rows> term{};
  int count = 0;
};

// The level sums at depths 0..n-1 (the bound-free level sum shared with
// hydrogen and helium) into sum: the absorption sum sum.h (cm2, before the
// population factor) and the emission sum sum.s (the same times the Planck
// function's units).  b[k] holds the departure coefficients of level k
// (0-based) per depth, b_ion those of the ion's ground level, and
// boltzmann[row] the factors exp(-E hc/kT) of each row of the table.
void level_sums(const LevelTerms& terms, std::span<const depth_array> b, const depth_array& b_ion,
                std::span<const depth_array> boltzmann, const FrequencyFactors& frequency, int n,
                detail::LevelSum& sum);

// The levels of each atom reached at the wavenumber waveno (cm-1).
LevelTerms c1_levels(double waveno);
LevelTerms mg1_levels(double waveno);
LevelTerms al1_levels(double waveno);
LevelTerms si1_levels(double waveno);

void c1op();
void mg1op();
void al1op();
void si1op();

}  // namespace varnel7v
