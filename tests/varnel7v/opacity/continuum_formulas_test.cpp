// The continuum sources of hydrogen, H-, H2+, helium and scattering and the
// totals of the opacity driver against their formulas written out plainly,
// one depth at a time and term by term, with nothing kept between calls:
// the sources' kept model and frequency work, their depths taken two at a
// time and their shared level-sum kernel must give the same numbers bit for
// bit.  A sequence of calls goes through every way the kept work can go
// stale: itemp 0 on the first call, a new depth count under the same itemp,
// a new itemp, frequencies of 0, NaN and infinity, a repeated frequency with
// another wavenumber, and depths at T = 0 or NaN, without mass, electrons,
// neutral hydrogen, H- ions or ionized helium.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "common/powers.h"
#include "opacity_model.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/opacity/hminop.h"
#include "varnel7v/opacity/hminop_table.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/scattering.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"

namespace {

using namespace opacity_test;
using common::ipow;

// A level: its n (hydrogen, He II) or k (He I), threshold T and excitation
// E (cm-1), weight g.
struct Level {
  int n;
  double t, e, g;
};

// Hydrogen levels 15 down to 1.
const Level hydrogen[] = {
    {15, 487.456, 109191.313, 450}, {14, 559.579, 109119.188, 392},
    {13, 648.98, 109029.789, 338},  {12, 761.649, 108917.117, 288},
    {11, 906.426, 108772.336, 242}, {10, 1096.776, 108581.992, 200},
    {9, 1354.044, 108324.719, 162}, {8, 1713.713, 107965.051, 128},
    {7, 2238.32, 107440.444, 98},   {6, 3046.604, 106632.16, 72},
    {5, 4387.113, 105291.651, 50},  {4, 6854.871, 102823.893, 32},
    {3, 12186.462, 97492.302, 18},  {2, 27419.659, 82259.105, 8},
    {1, 109678.764, 0, 2}};

// He II levels 9 down to 1.
const Level helium_ion[] = {
    {9, 5418.39, 433490.46, 162},   {8, 6857.66, 432051.19, 128},
    {7, 8956.95, 429951.9, 98},     {6, 12191.437, 426717.413, 72},
    {5, 17555.715, 421353.135, 50}, {4, 27430.925, 411477.925, 32},
    {3, 48766.491, 390142.359, 18}, {2, 109726.529, 329182.321, 8},
    {1, 438908.85, 0, 2}};

// He I levels 29 down to 1 and their cross-sections at ln nu = lg.
struct HeliumLevel {
  Level level;
  double (*x)(double freq3, double lg);
};
double n5(double freq3, double) { return freq3 / 3125; }
double n4(double freq3, double) { return freq3 / 1024; }
template <int A100, int B100>
double fit(double, double lg) {
  return std::exp(A100 / 100.0 - B100 / 100.0 * lg);
}
double level2(double, double lg) { return std::exp((21.035 - 0.318 * lg) * lg - 390.026); }
const HeliumLevel helium[] = {
    {{29, 4368.19, 193942.57, 3}, n5},    {{28, 4388.26, 193922.5, 9}, n5},
    {{27, 4388.26, 193922.5, 27}, n5},    {{26, 4389.39, 193921.37, 7}, n5},
    {{25, 4389.45, 193921.31, 15}, n5},   {{24, 4392.369, 193918.391, 5}, n5},
    {{23, 4393.515, 193917.245, 15}, n5}, {{22, 4509.98, 193800.78, 9}, n5},
    {{21, 4647.133, 193663.627, 1}, n5},  {{20, 4963.671, 193347.089, 3}, n5},
    {{19, 6817.943, 191492.817, 3}, n4},  {{18, 6858.68, 191452.08, 7}, n4},
    {{17, 6858.96, 191451.8, 21}, n4},    {{16, 6864.201, 191446.559, 5}, n4},
    {{15, 6866.172, 191444.588, 15}, n4}, {{14, 7093.62, 191217.14, 9}, n4},
    {{13, 7370.429, 190940.331, 1}, n4},  {{12, 8012.55, 190298.21, 3}, n4},
    {{11, 12101.289, 186209.471, 3}, fit<5881, 289>},
    {{10, 12205.695, 186105.065, 5}, fit<8520, 369>},
    {{9, 12209.106, 186101.654, 15}, fit<8520, 369>},
    {{8, 12746.066, 185564.694, 9}, fit<4930, 260>},
    {{7, 13445.824, 184864.936, 1}, fit<2385, 186>},
    {{6, 15073.868, 183236.892, 3}, fit<1269, 154>},
    {{5, 27175.76, 171135.0, 3}, fit<8135, 350>},
    {{4, 29223.753, 169087.007, 9}, fit<6121, 290>},
    {{3, 32033.214, 166277.546, 1}, fit<2683, 191>},
    {{2, 38454.691, 159856.069, 3}, level2},
    {{1, 198310.76, 0, 1}, fit<3332, 200>}};

// A level's source term: nothing where its absorption term is exactly 0.
double emission(double a, double bnu, double stim, double denominator) {
  return a != 0.0 ? a * bnu * stim / denominator : 0.0;
}

// What the sources and the driver give at depth j (0-based).
struct Depth {
  double ahyd, shyd, ahe1, she1, ahe2, she2, ahemin, ahmin, shmin, ah2p;
  double sigh, sighe, sigh2, sigel, acont, scont, sigmac;
};

Depth at_depth(int j) {
  Depth o{};
  const double f = freq.freq, w = freq.waveno, lg = freq.freqlg;
  const double freq3 = 2.815e29 / f / f / f;
  const double hckt = temp.hckt[j], t = temp.t[j], e = freq.ehvkt[j], stim = freq.stim[j];
  const double bnu = freq.bnu[j], rho = state.rho[j], xne = state.xne[j];
  // hydrogen
  double h = freq3 / (109677.576 * hckt) *
             (std::exp(-std::max(109250.336, 109678.764 - w) * hckt) -
              std::exp(-109678.764 * hckt)) *
             stim;
  double s = h * bnu;
  for (const Level& l : hydrogen) {
    if (w < l.t) break;
    const double x = xkarsas(f, 1.0, l.n, l.n);
    double a;
    if (l.n == 1) {
      a = (x + x) * (bhyd.bhyd[0][j] - e);
      s += emission(a, bnu, stim, bhyd.bhyd[0][j] - e);
    } else if (l.n <= 6) {
      const double b = bhyd.bhyd[l.n - 1][j];
      a = x * l.g * std::exp(-l.e * hckt) * (b - e);
      s += emission(a, bnu, stim, b - e);
    } else {
      a = x * l.g * std::exp(-l.e * hckt) * stim;
      s += a * bnu;
    }
    h += a;
  }
  h = h * bhyd.xnfph[0][j] / rho;
  s = s * bhyd.xnfph[0][j] / rho;
  double a = 3.6919e8 / std::sqrt(t) * coulff(j + 1, 1) / f * xne / f * bhyd.xnfph[1][j] / f *
             stim / rho;
  h += a;
  s += a * bnu;
  o.ahyd = h;
  o.shyd = h > 0 ? s / h : 0.0;
  // neutral helium
  const double bion = bhe.bhe2[0][j];
  h = 2 * freq3 / (109722.267 * hckt) *
      (std::exp(-std::max(195262.919, 198310.76 - w) * hckt) - std::exp(-198310.76 * hckt)) *
      stim * bion;
  s = h * bnu;
  for (const HeliumLevel& hl : helium) {
    const Level& l = hl.level;
    if (w < l.t) break;
    const double b = bhe.bhe1[l.n - 1][j];
    const double x = hl.x(freq3, lg);
    a = l.e == 0 ? x * l.g * (b - bion * e) : x * l.g * std::exp(-l.e * hckt) * (b - bion * e);
    h += a;
    s += emission(a, bnu, stim, b / bion - e);
  }
  h = h * bhe.xnfphe[0][j] / rho;
  s = s * bhe.xnfphe[0][j] / rho;
  a = 3.6919e8 / std::sqrt(t) * coulff(j + 1, 1) / f * xne / f * bhe.xnfhe[1][j] / f * stim /
      rho;
  h += a;
  s += a * bnu;
  o.ahe1 = h;
  o.she1 = h > 0 ? s / h : bnu;
  // ionized helium
  const double xnfprho = bhe.xnfphe[1][j] / rho;
  h = 16 * freq3 / (438889.068 * hckt) *
      (std::exp(-std::max(434519.959, 438908.85 - w) * hckt) - std::exp(-438908.85 * hckt)) *
      stim * xnfprho;
  s = h * bnu;
  for (const Level& l : helium_ion) {
    if (w < l.t) break;
    double x = 16 * freq3 / ipow(l.n, 5);
    if (l.n <= 6) x *= (coulx_c[l.n - 1] / f + coulx_b[l.n - 1]) / f + coulx_a[l.n - 1];
    if (l.n == 1) {
      a = (x + x) * (bhe.bhe2[0][j] - e) * xnfprho;
      s += emission(a, bnu, stim, bhe.bhe2[0][j] - e);
    } else if (l.n <= 6) {
      const double b = bhe.bhe2[l.n - 1][j];
      a = x * l.g * std::exp(-l.e * hckt) * (b - e) * xnfprho;
      s += emission(a, bnu, stim, b - e);
    } else {
      a = x * l.g * std::exp(-l.e * hckt) * stim * xnfprho;
      s += a * bnu;
    }
    h += a;
  }
  a = 1476760064.0 / std::sqrt(t) * coulff(j + 1, 2) / f * xne / f * bhe.xnfphe[2][j] / f *
      stim / rho;
  h += a;
  s += a * bnu;
  o.ahe2 = h;
  o.she2 = h > 0 ? s / h : bnu;
  // He-
  const double ha = (7.039e30 / f - 5.216e14) / f + 0.3397;
  const double hb = (8.135e34 / f + 1.067e19) / f - 4116.0;
  const double hc = (-8.724e22 - 5.659e37 / f) / f + 5.081e8;
  o.ahemin = (ha * t + hb + hc / t) / 1e15 * xne / 1e15 * bhe.xnfphe[0][j] / 1e15 / rho;
  // H-
  double wfflog[hminus_ff_waves], fflog[hminus_ff_thetas][hminus_ff_waves];
  for (int i = 0; i < hminus_ff_waves; ++i) {
    wfflog[i] = std::log(91.134 / wavek[i]);
    for (int k = 0; k < hminus_ff_thetas; ++k)
      fflog[k][i] = std::log(hminus_ff[k][i] / thetaff[k] * 5040.0 * 1.380658e-16);
  }
  const double theta = 5040.0 / t;
  const double bmin = bhyd.bmin[j];
  const double xhmin = std::exp(0.754209 / temp.tkev[j]) /
                       (4829599993167872.0 * t * std::sqrt(t)) * bmin * bhyd.bhyd[0][j] *
                       bhyd.xnfph[0][j] * xne;
  const double wave = 2.99792458e17 / f, wavelog = std::log(wave);
  double fftt[hminus_ff_thetas];
  for (int k = 0; k < hminus_ff_thetas; ++k) {
    double y;
    linter(wfflog, fflog[k], hminus_ff_waves, {&wavelog, 1}, {&y, 1}, 1);
    fftt[k] = std::exp(y);
  }
  double hminbf = 0.0;
  if (f > 1.82365e14)
    map1(hminus_wbf, hminus_bf, hminus_bf_points, std::span<const double>(&wave, 1),
         std::span<double>(&hminbf, 1), 1);
  double fftheta;
  linter(thetaff, fftt, hminus_ff_thetas, {&theta, 1}, {&fftheta, 1}, 1);
  const double hminff = fftheta * bhyd.xnfph[0][j] * 2 * bhyd.bhyd[0][j] * xne / rho * 1e-26;
  const double bf = xhmin != 0 ? hminbf * 1e-18 * (1 - e / bmin) * xhmin / rho : 0.0;
  o.ahmin = bf + hminff;
  o.shmin = o.ahmin == 0 ? bnu : (emission(bf, bnu, stim, bmin - e) + hminff * bnu) / o.ahmin;
  // H2+
  if (f > 3.28805e15) {
    o.ah2p = 0.0;
  } else {
    const double fr = (((0.39207 - 0.0031672 * lg) * lg - 18.2496) * lg + 377.97) * lg - 3023.3;
    const double f15 = f / 1e15;
    const double es =
        ((((0.1224 - 0.01351 * f15) * f15 - 0.423) * f15 + 1.028) * f15 - 2.409) * f15 - 0.007342;
    o.ah2p = 2 * std::exp(-es / temp.tkev[j] + fr + std::log(bhyd.xnfph[0][j])) *
             bhyd.bhyd[0][j] * bhyd.xnfph[1][j] / rho * stim;
  }
  // scattering
  o.sigh = hydrogen_rayleigh_cross_section(f) * bhyd.xnfph[0][j] * 2 * bhyd.bhyd[0][j] / rho;
  double ww = ipow(2.99792458e18 / std::min(f, 5.15e15), 2);
  o.sighe = 5.484e-14 / ww / ww * ipow(1 + (5.94e10 / (ww - 2.9e5) + 2.44e5) / ww, 2) *
            bhe.xnfphe[0][j] / rho * bhe.bhe1[0][j];
  const double xnh2 =
      ipow(2 * bhyd.xnfph[0][j] * bhyd.bhyd[0][j], 2) *
      std::exp(4.477 / temp.tkev[j] - 46.628 +
               (((8.1424e-11 - 5.0501e-15 * t) * t - 5.0239e-7) * t + 0.0018031) * t -
               1.5 * temp.tlog[j]) /
      rho;
  ww = ipow(2.99792458e18 / std::min(f, 2.922e15), 2);
  o.sigh2 = (1.28e-6 / ww + 8.14e-13 + 1.61 / (ww * ww)) / (ww * ww) * xnh2;
  o.sigel = 6.653e-25 * xne / rho;
  // the driver's totals (the sources of the other groups switched off)
  const double planck = o.ah2p + o.ahemin;
  o.acont = planck + o.ahyd + o.ahmin + 0.0 + o.ahe1 + o.ahe2 + 0.0;
  o.scont = bnu;
  if (o.acont > 0)
    o.scont = (planck * bnu + o.ahyd * o.shyd + o.ahmin * o.shmin + 0.0 + o.ahe1 * o.she1 +
               o.ahe2 * o.she2) /
              o.acont;
  o.sigmac = o.sigh + o.sighe + o.sigel + o.sigh2 + 0.0;
  return o;
}

// Bit for bit, a NaN matching any NaN.
bool same(double got, double want) {
  return std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want));
}

// The driver at the current point, every depth against its formulas.
void expect_formulas(int nrhox, const std::string& where) {
  std::int32_t nsteps;
  double stepwt;
  kapp(1, nsteps, stepwt);
  int failures = 0;
  for (int j = 0; j < nrhox; ++j) {
    const Depth o = at_depth(j);
    const struct {
      const char* name;
      double got, want;
    } values[] = {{"ahyd", bhyd.ahyd[j], o.ahyd},     {"shyd", bhyd.shyd[j], o.shyd},
                  {"ahe1", bhe.ahe1[j], o.ahe1},      {"she1", bhe.she1[j], o.she1},
                  {"ahe2", bhe.ahe2[j], o.ahe2},      {"she2", bhe.she2[j], o.she2},
                  {"ahemin", bhe.ahemin[j], o.ahemin}, {"ahmin", bhyd.ahmin[j], o.ahmin},
                  {"shmin", bhyd.shmin[j], o.shmin},  {"ah2p", bhyd.ah2p[j], o.ah2p},
                  {"sigh", bhyd.sigh[j], o.sigh},     {"sighe", bhe.sighe[j], o.sighe},
                  {"sigh2", bhyd.sigh2[j], o.sigh2},  {"sigel", ops.sigel[j], o.sigel},
                  {"acont", optot.acont[j], o.acont}, {"scont", optot.scont[j], o.scont},
                  {"sigmac", optot.sigmac[j], o.sigmac}};
    for (const auto& v : values) {
      if (!same(v.got, v.want) && ++failures <= 5) {
        ADD_FAILURE() << v.name << " at depth " << j + 1 << ", " << where << ": " << v.got
                      << " instead of " << v.want;
      }
    }
  }
}

// Departure coefficients that differ by depth and level; at every third
// depth He II's ground level in equilibrium (the kernel divides by it only
// where it is not 1).
void set_departures(int nrhox, int seed) {
  for (int j = 0; j < nrhox; ++j) {
    const double r = 0.3 + 0.17 * ((seed * 7 + j * 13) % 11);
    for (int k = 0; k < 6; ++k) bhyd.bhyd[k][j] = r * (1 + 0.1 * k);
    bhyd.bmin[j] = 1.3 - 0.01 * j;
    for (int k = 0; k < 29; ++k) bhe.bhe1[k][j] = 0.8 + 0.01 * k + 0.02 * (j % 9);
    for (int k = 0; k < 6; ++k) bhe.bhe2[k][j] = j % 3 == 0 ? 1.0 : 0.9 + 0.03 * k;
  }
}

TEST(ContinuumFormulas, EveryCallMatchesThePlainFormulasBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  test_support::reset_library_state();
  if_.ifop.fill(0);
  for (opacity_switch s : {op_h1, op_h2plus, op_hminus, op_hray, op_he1, op_he2, op_heminus,
                           op_heray, op_electron, op_h2ray})
    if_.ifop[s] = 1;
  // frequencies in every range of the sources, and the edges of the levels
  std::vector<double> frequencies = {0.0,    nan,    1e13,   3e13,         1e14, 1.82365e14,
                                     5e14,   1e15,   2.4190611e15, 2.6e15, 3.0e15,
                                     3.1e15, 3.2e15, 3.288051e15,  3.3e15, 5e15,
                                     1.1e16, 2e16,   1e17,   inf,          -1e15};
  for (double waveno : {109678.764, 27419.659, 12186.462, 487.456, 198310.76, 38454.691,
                        4368.19, 4388.26, 438908.85, 109726.529, 5418.39})
    frequencies.push_back(waveno * constants::c_light);
  const struct {
    int nrhox;
    std::int32_t itemp;
  } models[] = {{5, 0}, {9, 0}, {1, 3}, {2, 3}, {99, 6}, {72, 10}};
  int m = 0;
  for (const auto& model : models) {
    set_model(model.nrhox);
    set_departures(model.nrhox, m);
    if (model.nrhox == 72) {  // depths that no real model has
      set_temperature(3, 0.0);
      set_temperature(4, nan);
      state.rho[5] = 0.0;
      state.xne[6] = 0.0;
      bhyd.xnfph[0][7] = 0.0;
      bhyd.bmin[8] = 0.0;
      bhyd.bhyd[1][9] = 0.0;
      bhe.bhe2[0][10] = 0.0;
      bhe.xnfphe[1][11] = 0.0;
      bhyd.bhyd[0][12] = std::exp(-1e15 * temp.hkt[12]);
    }
    temp.itemp = model.itemp;
    for (int pass = 0; pass < 2; ++pass) {
      for (double nu : frequencies) {
        set_frequency_point(nu);
        // the same frequency again, with the wavenumber of the edge rounded
        if (pass == 1 && std::isfinite(nu) && nu > 0)
          freq.waveno = std::round(freq.waveno * 1000.0) / 1000.0;
        expect_formulas(model.nrhox, "model " + std::to_string(m) + ", pass " +
                                         std::to_string(pass) + ", " + std::to_string(nu) +
                                         " Hz");
      }
    }
    ++m;
  }
}

}  // namespace
