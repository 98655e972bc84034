#include "varnel7v/opacity/helium.h"

#include <algorithm>
#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/free_free_gaunt.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/opacity/level_sum.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

// The cross-section of a He I level at the current point: hydrogenic
// freq3 / n^5 or a fit in ln freq.
enum class He1Cross { n5, n4, exp_fit, level2_fit };

// threshold is the wavenumber from which the level absorbs; kind selects the cross-section
// formula, and a and b are read only for exp_fit.
struct He1Level {
  double threshold;   // cm-1
  double excitation;  // cm-1
  double g;
  He1Cross kind;
  double a, b;        // exp(a - b freqlg) for exp_fit
};

// In the order of the sum (increasing threshold), level k = 29 first.
constexpr He1Level he1_levels[29] = {
    {4368.19, 193942.57, 3, He1Cross::n5, 0, 0},
    {4388.26, 193922.5, 9, He1Cross::n5, 0, 0},
    {4388.26, 193922.5, 27, He1Cross::n5, 0, 0},
    {4389.39, 193921.37, 7, He1Cross::n5, 0, 0},
    {4389.45, 193921.31, 15, He1Cross::n5, 0, 0},
    {4392.369, 193918.391, 5, He1Cross::n5, 0, 0},
    {4393.515, 193917.245, 15, He1Cross::n5, 0, 0},
    {4509.98, 193800.78, 9, He1Cross::n5, 0, 0},
    {4647.133, 193663.627, 1, He1Cross::n5, 0, 0},
    {4963.671, 193347.089, 3, He1Cross::n5, 0, 0},
    {6817.943, 191492.817, 3, He1Cross::n4, 0, 0},
    {6858.68, 191452.08, 7, He1Cross::n4, 0, 0},
    {6858.96, 191451.8, 21, He1Cross::n4, 0, 0},
    {6864.201, 191446.559, 5, He1Cross::n4, 0, 0},
    {6866.172, 191444.588, 15, He1Cross::n4, 0, 0},
    {7093.62, 191217.14, 9, He1Cross::n4, 0, 0},
    {7370.429, 190940.331, 1, He1Cross::n4, 0, 0},
    {8012.55, 190298.21, 3, He1Cross::n4, 0, 0},
    {12101.289, 186209.471, 3, He1Cross::exp_fit, 58.81, 2.89},
    {12205.695, 186105.065, 5, He1Cross::exp_fit, 85.2, 3.69},
    {12209.106, 186101.654, 15, He1Cross::exp_fit, 85.2, 3.69},
    {12746.066, 185564.694, 9, He1Cross::exp_fit, 49.3, 2.6},
    {13445.824, 184864.936, 1, He1Cross::exp_fit, 23.85, 1.86},
    {15073.868, 183236.892, 3, He1Cross::exp_fit, 12.69, 1.54},
    {27175.76, 171135.0, 3, He1Cross::exp_fit, 81.35, 3.5},
    {29223.753, 169087.007, 9, He1Cross::exp_fit, 61.21, 2.9},
    {32033.214, 166277.546, 1, He1Cross::exp_fit, 26.83, 1.91},
    {38454.691, 159856.069, 3, He1Cross::level2_fit, 0, 0},
    {198310.76, 0.0, 1, He1Cross::exp_fit, 33.32, 2.0}};

// n is the principal quantum number and g = 2 n^2 (162 for n = 9, 2 for n = 1); entries run from n
// = 9 down, so thresholds increase.
struct He2Level {
  int n;
  double threshold, excitation, g;
};

constexpr He2Level he2_levels[9] = {
    {9, 5418.39, 433490.46, 162},   {8, 6857.66, 432051.19, 128},
    {7, 8956.95, 429951.9, 98},     {6, 12191.437, 426717.413, 72},
    {5, 17555.715, 421353.135, 50}, {4, 27430.925, 411477.925, 32},
    {3, 48766.491, 390142.359, 18}, {2, 109726.529, 329182.321, 8},
    {1, 438908.85, 0.0, 2}};

constexpr double he1_ionization = 198310.76, he1_lowest = 195262.919,
                 he1_rydberg = 109722.267;
constexpr double he2_ionization = 438908.85, he2_lowest = 434519.959,
                 he2_rydberg = 438889.068;

// Every cached value depends only on temp.hckt and temp.t, so the cache stays valid for one
// temperature structure; he2_boltzmann is indexed by n - 1.
void fill_cache(int nrhox) {
  HeliumCache& c = helium_cache;
  for (int j = 0; j < nrhox; ++j) {
    const double hckt = temp.hckt[j];
    for (int k = 0; k < 29; ++k)
      c.he1_boltzmann[k][j] = std::exp(-he1_levels[k].excitation * hckt);
    for (const He2Level& level : he2_levels)
      c.he2_boltzmann[level.n - 1][j] = std::exp(-level.excitation * hckt);
    c.he1_edge[j] = std::exp(-he1_ionization * hckt);
    c.he2_edge[j] = std::exp(-he2_ionization * hckt);
    c.he1_rydberg_hckt[j] = he1_rydberg * hckt;
    c.he2_rydberg_hckt[j] = he2_rydberg * hckt;
    c.he1_free_free[j] = constants::free_free_constant / std::sqrt(temp.t[j]);
    c.he2_free_free[j] = 1476760064.0 / std::sqrt(temp.t[j]);
  }
  c.model.fill(nrhox);
}

// The point's values shared by the two stages: the frequency, Kramers'
// 2.815e29 / nu^3, and the cache of the current model.
struct Point {
  // c refers to helium_cache itself.
  double nu, freq3;
  const HeliumCache& c;
  int nrhox;
};

// The cache is refilled before any use, and nrhox is the clamped depth count.
Point current_point() {
  const int nrhox = detail::depth_count();
  if (helium_cache.model.stale(nrhox)) fill_cache(nrhox);
  const double nu = freq.freq;
  // The three divisions by nu, taken one at a time, give kramers_constant / nu^3.
  return {nu, constants::kramers_constant / nu / nu / nu, helium_cache, nrhox};
}

// 3125 = 5^5 and 0.0009765625 = 1 / 4^5, so the n5 and n4 levels take the hydrogenic freq3 / n^5.
double he1_cross_section(const He1Level& level, double freq3) {
  const double lg = freq.freqlg;
  switch (level.kind) {
    case He1Cross::n5: return freq3 / 3125.0;
    case He1Cross::n4: return freq3 * 0.0009765625;
    case He1Cross::level2_fit: return std::exp((21.035 - 0.318 * lg) * lg - 390.026);
    case He1Cross::exp_fit: break;
  }
  return std::exp(level.a - level.b * lg);
}

}  // namespace

void he1op() {
  const auto [nu, freq3, c, nrhox] = current_point();
  // Once the wavenumber exceeds 3047.841 cm-1, ionization - waveno is the larger and sets top.
  const double top = -std::max(he1_lowest, he1_ionization - freq.waveno);
  detail::LevelSum sum = detail::level_sum(nrhox);
  // The He II ground-level departure coefficients serve both as bion and as the last argument of
  // start_level_sum.
  sum.bion = bhe.bhe2[0].data();
  detail::start_level_sum(sum, 2.0 * freq3, c.he1_rydberg_hckt.data(), top, temp.hckt.data(),
                          c.he1_edge.data(), bhe.bhe2[0].data());
  detail::LevelTerm terms[29];
  int count = 0;
  for (int k = 0; k < 29; ++k) {
    const He1Level& level = he1_levels[k];
    // Thresholds increase, so the first closed level ends the loop. k runs against the table: k =
    // 0 uses bhe1[28], and the ground level (k = 28, excitation 0) uses bhe1[0] with no Boltzmann
    // array. All 29 terms enter only from 198310.76 cm-1 up.
    if (freq.waveno < level.threshold) break;
    // the table's level 29 - k, its departure coefficient bhe1(j, 29 - k)
    terms[count++] = {he1_cross_section(level, freq3) * level.g,
                      level.excitation == 0.0 ? nullptr : c.he1_boltzmann[k].data(),
                      bhe.bhe1[28 - k].data()};
  }
  detail::add_levels(sum, terms, count);
  // The free-free absorption of He II ions (their number density).
  const detail::FreeFreeTerm he2_ions = detail::free_free_term(
      c.he1_free_free.data(), 1, bhe.xnfhe[1].data(), bhe.xnfphe[0].data(), nrhox);
  detail::finish_level_sum(sum, he2_ions, bhe.ahe1.data(), bhe.she1.data(), true);
}

void he2op() {
  const auto [nu, freq3, c, nrhox] = current_point();
  const double top = -std::max(he2_lowest, he2_ionization - freq.waveno);
  detail::LevelSum sum = detail::level_sum(nrhox);
  double xnfprho[max_depth];
  // He II number density over partition function per gram, rebuilt at each call.
  for (int j = 0; j < nrhox; ++j) xnfprho[j] = bhe.xnfphe[1][j] / state.rho[j];
  detail::start_level_sum(sum, 16.0 * freq3, c.he2_rydberg_hckt.data(), top, temp.hckt.data(),
                          c.he2_edge.data(), xnfprho);
  sum.factor = xnfprho;
  detail::LevelTerm terms[9];
  int count = 0;
  for (const He2Level& level : he2_levels) {
    if (freq.waveno < level.threshold) break;
    // hydrogenic, charge 2, with coulx's Gaunt factor for n <= 6
    double x = 16.0 * freq3 / common::ipow(static_cast<double>(level.n), 5);
    if (level.n <= 6) {
      const int i = level.n - 1;
      // Levels n <= 6 take a Gaunt correction quadratic in 1/nu from the coulx tables at index n -
      // 1.
      x *= (coulx_c[i] / nu + coulx_b[i]) / nu + coulx_a[i];
    }
    // The ground level is x times g = 2 with no Boltzmann array; only levels up to n = 6 pass a
    // departure array.
    if (level.n == 1) {
      terms[count++] = {x + x, nullptr, bhe.bhe2[0].data()};
    } else {
      terms[count++] = {x * level.g, c.he2_boltzmann[level.n - 1].data(),
                        level.n <= 6 ? bhe.bhe2[level.n - 1].data() : nullptr};
    }
  }
  detail::add_levels(sum, terms, count);
  // The free-free absorption of He III ions.
  const detail::FreeFreeTerm he3_ions =
      detail::free_free_term(c.he2_free_free.data(), 2, bhe.xnfphe[2].data(), nullptr, nrhox);
  detail::finish_level_sum(sum, he3_ions, bhe.ahe2.data(), bhe.she2.data(), true);
}

void hemiop() {
  const double nu = freq.freq;
  // a, b and c are the fit's coefficients in 1/nu, combined below as a T + b + c / T.
  const double a = (7.039e30 / nu - 5.216e14) / nu + 0.3397;
  const double b = (8.135e34 / nu + 1.067e19) / nu - 4116.0;
  const double c = (-8.724e22 - 5.659e37 / nu) / nu + 5.081e8;
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    const double t = temp.t[j];
    // Each 1e15 divisor is applied between factors, so xne times the helium density is never
    // formed unscaled.
    bhe.ahemin[j] = (a * t + b + c / t) / 1e15 * state.xne[j] / 1e15 * bhe.xnfphe[0][j] /
                    1e15 / state.rho[j];
  }
}

}  // namespace varnel7v
