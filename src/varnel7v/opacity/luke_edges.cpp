/*
 * Returns, per depth and current frequency, the Boltzmann-weighted photoionization cross-section
 * sums of N I, O I, Mg II, Ca II and Si II. Each species has a cache with two parts. The level
 * factors are refilled through new_model when itemp changes, and the edge cross-sections through
 * new_frequency when freq changes. Calls for many depths at one frequency therefore only form the
 * final sum. Si II instead interpolates the si2_q table in ln nu between frequency nodes and in ln
 * T per depth.
 */
#include "varnel7v/opacity/luke_edges.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/si2_table.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

using common::ipow;

// True when the level factors of a cache are those of the current model;
// otherwise marks them so.
template <class Cache>
bool new_model(Cache& c) {
  if (c.filled && c.itemp1 == temp.itemp) return false;
  c.filled = true;
  c.itemp1 = temp.itemp;
  return true;
}

// True when the edge values of a cache are not those of the current
// frequency (a NaN frequency never matches); records it.
template <class Cache>
bool new_frequency(Cache& c) {
  // The caches start with freq1 NaN, which never compares equal, so the first call always computes
  // the edges.
  if (freq.freq == c.freq1) return false;
  c.freq1 = freq.freq;
  return true;
}

// g exp(-E / kT) per depth, E in eV.
void level_factor(double g, double e_ev, depth_array& c) {
  for (int k = 0; k < detail::depth_count(); ++k) c[k] = g * std::exp(-e_ev / temp.tkev[k]);
}

// Si II table nodes: ln T of 10000 .. 20000 K; frequencies (Hz, decreasing)
// and ln nu of the columns, flog(n + 1) = ln freqsi(n).
constexpr double tlg[6] = {9.21034, 9.39266, 9.54681, 9.68034, 9.79813, 9.90349};
constexpr double freqsi[7] = {4996541700000000.0, 3946673800000000.0,
                              1573632100000000.0, 1517153900000000.0,
                              923789470000000.0,  838250040000000.0,
                              768698720000000.0};
constexpr double flog[9] = {36.32984, 36.14752, 35.91165, 34.99216, 34.95561,
                            34.45951, 34.36234, 34.27572, 34.20161};

}  // namespace

double seaton_cross_section(double freq, double freq0, double xsect,
                            double power, double a) {
  const double r = freq0 / freq;
  // The 0.01 keeps a power such as 1.5 from truncating low. For power 1.5, k = int(3.01) = 3 and
  // the factor is sqrt(r^3) = r^1.5.
  const int k = static_cast<int>(2.0 * power + 0.01);
  return xsect * (a + (1.0 - a) * r) * std::sqrt(ipow(r, k));
}

double seaton(double freq0, double xsect, double power, double a) {
  return seaton_cross_section(freq.freq, freq0, xsect, power, a);
}

double n1op(std::int32_t j) {
  N1opCache& c = n1op_cache;
  if (new_model(c)) {
    level_factor(6.0, 3.575, c.c1130);
    level_factor(10.0, 2.384, c.c1020);
  }
  if (new_frequency(c)) {
    const double f = freq.freq;
    // Below its edge frequency a cross-section is 0, so the edge adds nothing.
    c.x853 = f >= 3.517915e15 ? seaton(3.517915e15, 1.142e-17, 2.0, 4.29) : 0.0;
    c.x1020 = f >= 2.941534e15 ? seaton(2.941534e15, 4.41e-18, 1.5, 3.85) : 0.0;
    c.x1130 = f >= 2.653317e15 ? seaton(2.653317e15, 4.2e-18, 1.5, 4.34) : 0.0;
  }
  // The ground edge takes only its weight 4, since its Boltzmann factor is 1. The excited edges
  // take their per-depth level factors.
  return 4.0 * c.x853 + c.x1020 * c.c1020[j - 1] + c.x1130 * c.c1130[j - 1];
}

// o1op has no excited level, so it keeps no model cache and ignores j.
double o1op(std::int32_t) {
  O1opCache& c = o1op_cache;
  if (new_frequency(c))
    c.x911 = freq.freq >= 3.28805e15 ? seaton(3.28805e15, 2.94e-18, 1.0, 2.66) : 0.0;
  return 9.0 * c.x911;
}

double mg2op(std::int32_t j) {
  Mg2opCache& c = mg2op_cache;
  if (new_model(c)) level_factor(6.0, 4.43, c.c1169);
  if (new_frequency(c)) {
    const double f = freq.freq;
    c.x824 = f >= 3.635492e15 ? seaton(3.635492e15, 1.4e-19, 4.0, 6.7) : 0.0;
    // This is a pure power law, nu^-3 from the edge, with no Seaton shape term.
    c.x1169 = f >= 2.564306e15 ? 5.11e-19 * ipow(2.564306e15 / f, 3) : 0.0;
  }
  return 2.0 * c.x824 + c.x1169 * c.c1169[j - 1];
}

double ca2op(std::int32_t j) {
  Ca2opCache& c = ca2op_cache;
  if (new_model(c)) {
    level_factor(10.0, 1.697, c.c1218);
    level_factor(6.0, 3.142, c.c1420);
  }
  if (new_frequency(c)) {
    const double f = freq.freq;
    c.x1044 = f >= 2.870454e15 ? 5.4e-20 * ipow(2.870454e15 / f, 3) : 0.0;
    c.x1218 = f >= 2.460127e15 ? 1.64e-17 * std::sqrt(2.460127e15 / f) : 0.0;
    c.x1420 = f >= 2.110779e15 ? seaton(2.110779e15, 4.13e-18, 3.0, 0.69) : 0.0;
  }
  return 2.0 * c.x1044 + c.x1218 * c.c1218[j - 1] + c.x1420 * c.c1420[j - 1];
}

double si2op(std::int32_t j) {
  Si2opCache& c = si2op_cache;
  if (new_model(c)) {
    for (int k = 0; k < detail::depth_count(); ++k) {
      // int(T / 2000) - 4 limited to 1..5, decided before converting.
      const std::int32_t nt = clamped_trunc(temp.t[k] / 2000.0, 5, 9) - 4;
      c.nt[k] = nt;
      c.dt[k] = (temp.tlog[k] - tlg[nt - 1]) / (tlg[nt] - tlg[nt - 1]);
    }
    // This forces the frequency interpolation to run again on the first call of a new model, even
    // at an unchanged frequency.
    c.freq1 = std::numeric_limits<double>::quiet_NaN();
  }
  if (new_frequency(c)) {
    // n is the first node whose frequency lies below freq, or 8 below them all. d is then the
    // fraction in ln nu between flog[n - 1] and flog[n].
    int n = 8;
    for (int i = 1; i <= 7; ++i) {
      if (freq.freq > freqsi[i - 1]) {
        n = i;
        break;
      }
    }
    const double d = (freq.freqlg - flog[n - 1]) / (flog[n] - flog[n - 1]);
    // For n = 3, m = 4 and columns 3 and 4 are blended. For n = 8, m = 14 is capped to 13, so
    // columns 12 and 13 are used.
    int m = n <= 2 ? n : 2 * n - 2;
    if (m == 14) m = 13;
    const double d1 = 1.0 - d;
    for (int i = 0; i < si2_nt; ++i) c.x[i] = si2_q[i][m] * d + si2_q[i][m - 1] * d1;
  }
  const int nt = c.nt[j - 1];
  const double dt = c.dt[j - 1];
  // The table is interpolated in its logarithm between temperature nodes nt and nt + 1, then
  // exponentiated.
  return 6.0 * std::exp(c.x[nt - 1] * (1.0 - dt) + c.x[nt] * dt);
}

}  // namespace varnel7v
