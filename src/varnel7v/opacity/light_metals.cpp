#include "varnel7v/opacity/light_metals.h"

#include <algorithm>
#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

using common::ipow;

// Cross-section of a level (cm2) at the wavenumber nu, with r = T / nu for
// the row's threshold T and `previous` the cross-section of the row above.
using CrossSection = double (*)(double nu, double r, double previous);

// One row of an atom's level table.  A row without a cross-section
// function reuses the cross-section of the row above.
struct LevelRow {
  double threshold;  // cm-1
  int level;         // 1-based level of the record's departure coefficients
  double e;          // cm-1
  double g;
  CrossSection x;
  bool thirds = false;
};

constexpr double zero(double, double, double) { return 0.0; }
constexpr double doubled(double, double, double previous) { return 2.0 * previous; }

// Fano-type profile of an autoionizing resonance at W0 (cm-1) of full width w.
double resonance(double nu, double w0, double w, double p, double q) {
  const double e = (nu - w0) * 2.0 / w;
  return (p * e + q) / (ipow(e, 2) + 1.0);
}

// C I photoionization from the 2p2 ground configuration beyond the series
// limit at T0, falling by a decade per 3 Rydbergs.
double carbon_ground(double nu, double t0) {
  constexpr double ryd = 109732.298;  // Rydberg constant of carbon, cm-1
  return std::pow(10.0, -16.8 - (nu - t0) / 3.0 / ryd);
}

// C I: the 2p2 3P, 1D and 1S terms, the 2s2p3 5S level and excited
// levels.  The ground term's three fine-structure levels
// (J = 2, 1, 0) reach the ion's 2P1/2 limit and, with twice the
// cross-section, its 2P3/2 limit 63.42 cm-1 higher; the 1D and 1S terms
// open one third of their cross-section at the first limit and the rest
// (twice as much again) at the second.
constexpr std::array<LevelRow, c1_rows> c1_table{{
    {16886.79, 13, 73975.91, 1.0, zero},
    {18251.98, 12, 72610.72, 5.0, zero},
    {19487.8, 11, 71374.9, 9.0, zero},
    {20118.75, 10, 70743.95, 3.0, zero},
    {21140.7, 9, 69722.0, 15.0, zero},
    {22006.37, 8, 68856.33, 3.0,
     [](double, double r, double) { return 2.1e-18 * std::sqrt(r) * r; }},
    {28880.88, 6, 61981.82, 3.0,
     [](double, double r, double) { return 1.54e-18 * std::pow(r, 1.2); }},
    {30489.7, 5, 60373.0, 9.0, [](double, double r, double) { return 2e-19 * std::pow(r, 1.2); }},
    {58601.27, 14, 75254.93, 9.0, zero},
    {69172.4, 3, 21648.02, 1.0,
     [](double nu, double, double) {
       return (carbon_ground(nu, 69172.4) + resonance(nu, 97700.0, 2743.0, 6.8e-17, 1.18e-16)) /
              3.0;
     }},
    {69235.82, 3, 21648.02, 1.0, doubled},
    {69767.35, 7, 64088.85, 15.0, [](double, double r, double) { return 1.6e-17 * ipow(r, 3); }},
    {80627.76, 2, 10192.66, 5.0,
     [](double nu, double, double) {
       return (carbon_ground(nu, 80627.76) + resonance(nu, 93917.0, 9230.0, 2.2e-17, 2.6e-17) +
               resonance(nu, 111130.0, 2743.0, -1.05e-17, 4.6e-17)) /
              3.0;
     }},
    {80691.18, 2, 10192.66, 5.0, doubled},
    {90777.0, 1, 43.42, 5.0,
     [](double nu, double, double) { return carbon_ground(nu, 90777.0) / 3.0; }},
    {90804.0, 1, 16.42, 3.0, nullptr},
    {90820.42, 1, 0.0, 1.0, nullptr},
    {90840.42, 1, 43.42, 5.0, doubled},
    {90867.42, 1, 16.42, 3.0, nullptr},
    {90883.84, 1, 0.0, 1.0, nullptr},
    {100121.0, 4, 33735.2, 5.0, [](double, double r, double) { return 1e-18 * ipow(r, 3); }},
}};

// Mg I: the 3s2 1S ground level, 3s3p 3P (one cross-section for its three
// levels, the larger of a steep near-threshold rise and the smooth fit) and
// 1P, and excited levels.
constexpr std::array<LevelRow, mg1_rows> mg1_table{{
    {13713.986, 8, 47957.034, 15.0,
     [](double, double r, double) { return 2.5e-17 * std::pow(r, 2.7); }},
    {13823.223, 7, 47847.797, 9.0,
     [](double, double r, double) { return 3.38e-17 * std::pow(r, 2.8); }},
    {15267.955, 6, 46403.065, 5.0,
     [](double, double r, double) { return 4.5e-17 * std::pow(r, 2.7); }},
    {18167.687, 5, 43503.333, 1.0,
     [](double, double r, double) { return 4.3e-19 * std::pow(r, 2.6); }},
    {20473.617, 4, 41197.043, 3.0,
     [](double, double r, double) { return 2.1e-18 * std::pow(r, 2.6); }},
    {26619.756, 3, 35051.264, 3.0,
     [](double, double r, double) {
       return 1.6e-17 * std::pow(r, 2.1) - 7.8e-18 * std::pow(r, 9.5);
     }},
    {39759.842, 2, 21911.178, 5.0,
     [](double, double r, double) {
       return std::max(2e-17 * std::pow(r, 2.7), 4e-17 * ipow(r, 14));
     }},
    {39800.556, 2, 21870.464, 3.0, nullptr},
    {39820.615, 2, 21850.405, 1.0, nullptr},
    {61671.02, 1, 0.0, 1.0, [](double, double r, double) { return 1.1e-18 * ipow(r, 10); }},
}};

// Al I: the 3p 2P ground term (J = 1/2, 3/2, one cross-section) and
// excited levels.
constexpr std::array<LevelRow, al1_rows> al1_table{{
    {6958.993, 9, 41319.377, 14.0, zero},
    {8002.467, 8, 40275.903, 6.0, [](double, double r, double) { return 5e-17 * ipow(r, 3); }},
    {9346.231, 7, 38932.139, 10.0, [](double, double r, double) { return 5e-17 * ipow(r, 3); }},
    {10588.957, 6, 37689.413, 2.0,
     [](double, double r, double) { return 5.67e-17 * std::pow(r, 1.9); }},
    // 2.2211109362325898e-13 exactly, not 2.221111e-13.
    {15318.007, 5, 32960.363, 6.0,
     [](double nu, double, double) { return 2.2211109362325898e-13 / nu; }},
    {15842.129, 4, 32436.241, 10.0,
     [](double, double r, double) { return 4.7e-17 * std::pow(r, 1.83); }},
    {22930.614, 2, 25347.756, 2.0, [](double, double r, double) { return 1e-17 * ipow(r, 2); }},
    {48166.309, 1, 112.061, 4.0, [](double, double r, double) { return 6.5e-17 * ipow(r, 5); }},
    {48278.37, 1, 0.0, 2.0, nullptr},
    {55903.26, 3, 29097.11, 12.0, [](double, double r, double) { return 1e-17 * ipow(r, 2); }},
}};

// Si I 1S and 1D cross-sections with their autoionizing resonances: one
// third at the ion's 2P1/2 limit, the other two thirds at 2P3/2.
double silicon_1s(double r, double nu) {
  return 3.7e-17 * std::pow(r, 2.4) + resonance(nu, 70000.0, 6500.0, 9.7e-17, 9.4e-17);
}
// Negative from 2.27e6 cm-1 on (the fit's resonance has p < 0).
double silicon_1d(double r, double nu) {
  return 2.45e-17 * std::pow(r, 1.85) + resonance(nu, 78600.0, 13000.0, -1e-17, 7.7e-17);
}
constexpr double silicon_ground_threshold = 65524.393;

// Si I: the 3p2 3P ground term (J = 0, 1, 2) at both limits like C I, the
// 1D and 1S terms, the 3s3p3 5S level and excited levels.
constexpr std::array<LevelRow, si1_rows> si1_table{{
    {16810.969, 11, 49128.131, 9.0, zero},
    {17777.641, 10, 48161.459, 15.0, [](double, double r, double) { return 1.8e-17 * ipow(r, 3); }},
    {18587.546, 9, 47351.554, 5.0, zero},
    {18655.039, 8, 47284.061, 3.0, zero},
    {24947.216, 6, 40991.884, 3.0, [](double, double r, double) { return 4.09e-18 * ipow(r, 2); }},
    {26079.18, 5, 39859.92, 9.0, [](double, double r, double) { return 1.25e-18 * ipow(r, 2); }},
    {50353.18, 3, 15394.37, 1.0, [](double nu, double r, double) { return silicon_1s(r, nu); },
     true},
    {50640.63, 3, 15394.37, 1.0,
     [](double nu, double r, double) { return 2.0 * silicon_1s(r, nu); }, true},
    {59448.7, 2, 6298.85, 5.0, [](double nu, double r, double) { return silicon_1d(r, nu); }, true},
    {59736.15, 2, 6298.85, 5.0, [](double nu, double r, double) { return 2.0 * silicon_1d(r, nu); },
     true},
    {63446.51, 7, 45303.31, 15.0, [](double, double r, double) { return 1.8e-17 * ipow(r, 3); }},
    {silicon_ground_threshold, 1, 223.157, 5.0,
     [](double nu, double r, double) {
       return (nu > 74000.0 ? 9.3e-17 * ipow(r, 4) : 7.2e-17 * std::pow(r, 1.9)) / 3.0;
     }},
    {65670.435, 1, 77.115, 3.0, nullptr},
    {65747.55, 1, 0.0, 1.0, nullptr},
    {65811.843, 1, 223.157, 5.0, doubled},
    {65957.885, 1, 77.115, 3.0, nullptr},
    {66035.0, 1, 0.0, 1.0, nullptr},
    // The 5S level's r is the ground level's, 65524.393 / nu, as in the
    // ground-term rows above, not its own threshold over nu.
    {75423.767, 4, 33326.053, 5.0,
     [](double nu, double, double) { return 1.5e-17 * ipow(silicon_ground_threshold / nu, 3); }},
}};

template <std::size_t N>
LevelTerms reached_levels(const std::array<LevelRow, N>& rows, double nu) {
  static_assert(N <= std::tuple_size_v<decltype(LevelTerms::term)>);
  LevelTerms terms;
  double x = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    const LevelRow& row = rows[i];
    if (nu < row.threshold) break;  // a NaN wavenumber reaches every level
    if (row.x != nullptr) x = row.x(nu, row.threshold / nu, x);
    // A level of cross-section 0 adds nothing to either sum.
    if (x != 0.0)
      terms.term[terms.count++] = {static_cast<int>(i), row.level - 1, row.g, x, row.thirds};
  }
  return terms;
}

template <std::size_t N>
void fill_boltzmann(const std::array<LevelRow, N>& rows, std::array<depth_array, N>& factors,
                    int n) {
  for (std::size_t i = 0; i < N; ++i)
    for (int j = 0; j < n; ++j) factors[i][j] = std::exp(-rows[i].e * temp.hckt[j]);
}

// The Boltzmann factors of the current temperature structure.
const LightMetalsCache& boltzmann_factors() {
  LightMetalsCache& kept = light_metals_cache;
  const int n = detail::depth_count();
  if (kept.model.stale(n)) {
    fill_boltzmann(c1_table, kept.c1, n);
    fill_boltzmann(mg1_table, kept.mg1, n);
    fill_boltzmann(al1_table, kept.al1, n);
    fill_boltzmann(si1_table, kept.si1, n);
    kept.model.fill(n);
  }
  return kept;
}

}  // namespace

void level_sums(const LevelTerms& terms, std::span<const depth_array> b, const depth_array& b_ion,
                std::span<const depth_array> boltzmann, const FrequencyFactors& f, int n,
                detail::LevelSum& sum) {
  sum.nrhox = n;
  sum.ehvkt = f.ehvkt.data();
  sum.stim = f.stim.data();
  sum.bnu = f.bnu.data();
  sum.bion = b_ion.data();
  sum.factor = nullptr;
  sum.thirds = false;
  for (int j = 0; j < n; ++j) {
    sum.h[j] = 1e-30;
    sum.s[j] = 0.0;
  }
  detail::LevelTerm levels[c1_rows];
  for (int i = 0; i < terms.count; ++i) {
    const LevelTerm& t = terms.term[i];
    levels[i] = {t.thirds ? t.g : t.x * t.g, boltzmann[t.row].data(), b[t.level].data(),
                 t.thirds ? t.x : 0.0};
    sum.thirds = sum.thirds || t.thirds;
  }
  detail::add_levels(sum, levels, terms.count);
}

LevelTerms c1_levels(double waveno) { return reached_levels(c1_table, waveno); }
LevelTerms mg1_levels(double waveno) { return reached_levels(mg1_table, waveno); }
LevelTerms al1_levels(double waveno) { return reached_levels(al1_table, waveno); }
LevelTerms si1_levels(double waveno) { return reached_levels(si1_table, waveno); }

namespace {

// The level sums of an atom at the current frequency and every depth.
template <std::size_t Levels, std::size_t Rows>
detail::LevelSum atom_sums(const LevelTerms& terms, const level_arrays<Levels>& b,
                           const depth_array& b_ion,
                           const std::array<depth_array, Rows>& boltzmann) {
  detail::LevelSum sums;
  level_sums(terms, b, b_ion, boltzmann, {freq.ehvkt, freq.stim, freq.bnu}, detail::depth_count(),
             sums);
  return sums;
}

}  // namespace

void c1op() {
  const detail::LevelSum sum = atom_sums(c1_levels(freq.waveno), bc.bc1, bc.bc2[0], boltzmann_factors().c1);
  const int n = detail::depth_count();
  for (int j = 0; j < n; ++j) {
    const double scale = bc.xnfpc[0][j] / state.rho[j];
    const double h = sum.h[j] * scale;
    bc.ac1[j] = h;
    if (h > 0.0) bc.sc1[j] = sum.s[j] * scale / h;
  }
}

void mg1op() {
  const detail::LevelSum sum =
      atom_sums(mg1_levels(freq.waveno), bmg.bmg1, bmg.bmg2[0], boltzmann_factors().mg1);
  const int n = detail::depth_count();
  for (int j = 0; j < n; ++j) {
    if (sum.h[j] > 0.0) bmg.smg1[j] = sum.s[j] / sum.h[j];
    bmg.amg1[j] = sum.h[j] * bmg.xnfpmg[0][j] / state.rho[j];
  }
}

void al1op() {
  const detail::LevelSum sum =
      atom_sums(al1_levels(freq.waveno), bal.bal1, bal.bal2[0], boltzmann_factors().al1);
  const int n = detail::depth_count();
  for (int j = 0; j < n; ++j) {
    if (sum.h[j] > 0.0) bal.sal1[j] = sum.s[j] / sum.h[j];
    bal.aal1[j] = sum.h[j] * bal.xnfpal[0][j] / state.rho[j];
  }
}

void si1op() {
  const detail::LevelSum sum =
      atom_sums(si1_levels(freq.waveno), bsi.bsi1, bsi.bsi2[0], boltzmann_factors().si1);
  const int n = detail::depth_count();
  for (int j = 0; j < n; ++j) {
    bsi.ssi1[j] = sum.h[j] > 0.0 ? sum.s[j] / sum.h[j] : freq.bnu[j];
    bsi.asi1[j] = sum.h[j] * bsi.xnfpsi[0][j] / state.rho[j];
  }
}

}  // namespace varnel7v
