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
// of the ion's ground level.  The levels are visited in increasing T; the
// first threshold above the current wavenumber ends the sum (a wavenumber
// that is not a number reaches every level).  The absorption per gram is
// H times the number density over partition function of the neutral stage
// (xnfpc, xnfpmg, xnfpal, xnfpsi, stage 1) over rho, and the source
// function S / H.  With every departure coefficient 1 the source function
// is the Planck function wherever a level contributes.
//
// Cross-sections: power laws in r = T / nu fitted to photoionization
// calculations, with Fano-type resonance profiles
//   F(W0, w, p, q) = (p e + q) / (e^2 + 1),  e = 2 (nu - W0) / w,
// for the autoionizing resonances of C I and Si I; valid from the
// thresholds to about twice the ground-state threshold.  Beyond that the
// Si I 1D fit (resonance with p < 0) turns negative, near 1e7 cm-1, and is
// kept as it stands: that far ultraviolet never reaches a cool atmosphere.
//
// Records read: freq (waveno, ehvkt, stim, bnu), temp (hckt), state (rho),
// rhox (nrhox), and bc (bc1 levels 1..14, bc2 level 1, xnfpc stage 1),
// bmg (bmg1 1..8, bmg2 1, xnfpmg 1), bal (bal1 1..9, bal2 1, xnfpal 1),
// bsi (bsi1 1..11, bsi2 1, xnfpsi 1).  Written at depths 1..nrhox:
//   c1op:  ac1 = H N / rho; sc1 = S / H where H > 0 (elsewhere unchanged);
//   mg1op: amg1, smg1 likewise; al1op: aal1, sal1 likewise;
//   si1op: asi1, and ssi1 = S / H where H > 0, the Planck function elsewhere.
#pragma once

#include <array>
#include <span>

namespace varnel7v {

// The factors of one depth that the level sum uses.
struct DepthFactors {
  double hckt;   // hc/kT, cm
  double ehvkt;  // exp(-h nu/kT)
  double stim;   // 1 - exp(-h nu/kT)
  double bnu;    // Planck function
};

// One level that the current wavenumber reaches.
struct LevelTerm {
  int level = 0;    // departure-coefficient level of the record, 0-based
  double g = 0.0;   // statistical weight
  double e = 0.0;   // excitation energy, cm-1
  double x = 0.0;   // cross-section, cm2
  // The Si I 1S and 1D terms, with the Boltzmann and departure factor B
  // formed first: A = x B / 3, B = g exp(-E hc/kT) (b_k - b_ion ehvkt).
  bool thirds = false;
};

// The levels of one neutral atom that a wavenumber reaches, in increasing
// threshold (terms with cross-section 0 are left out: they add nothing).
struct LevelTerms {
  std::array<LevelTerm, 21> term{};
  int count = 0;
};

struct LevelSums {
  double h;  // absorption sum, cm2 (before the population factor)
  double s;  // emission sum, the same units times the Planck function's
};

// The level sum at one depth: b[k] is the departure coefficient of level k
// (0-based) there, b_ion that of the ion's ground level.
LevelSums level_sum(const LevelTerms& terms, std::span<const double> b, double b_ion,
                    const DepthFactors& depth);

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
