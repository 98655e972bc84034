/*
 * Solves, once per iteration, for the departure coefficients of hydrogen levels 1 to 6 and of
 * H-minus. It uses radiative rates summed over the frequency points and collision rates formed per
 * depth. The clearing call keeps the temperatures in told and zeroes the sums; each adding call
 * builds a RatePoint that views the freq, taushj and temp records, and adds its rates. The
 * finishing call shifts the recombination sums linearly by the temperature change since clearing,
 * then solves H-minus and hydrogen depth by depth and prints. A rejected coefficient leaves the
 * stored value in bhyd and writes a note to unit 0.
 */
#include "varnel7v/iteration/stateq.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "common/layout.h"
#include "common/powers.h"
#include "common/text_io.h"
#include "common/units.h"
#include "common/value_text.h"
#include "varnel7v/iteration/frequency_integration.h"
#include "varnel7v/iteration/listing_table.h"
#include "varnel7v/iteration/print_level.h"
#include "varnel7v/iteration/vectorize.h"
#include "varnel7v/numerics/expi.h"
#include "varnel7v/numerics/solvit.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

// Absorption oscillator strengths f(i, k) of hydrogen, levels 1..8
// ([i-1][k-1], 0 where k <= i).
constexpr double f[8][8] = {
    {0, 0.4162, 0.0791, 0.02899, 0.01394, 0.0078, 0.004814, 0.003184},
    {0, 0, 0.6408, 0.1193, 0.04467, 0.02209, 0.01271, 0.008037},
    {0, 0, 0, 0.842, 0.1506, 0.05585, 0.02768, 0.01604},
    {0, 0, 0, 0, 1.038, 0.1794, 0.06551, 0.03229},
    {0, 0, 0, 0, 0, 1.231, 0.207, 0.07455},
    {0, 0, 0, 0, 0, 0, 1.425, 0.234},
    {0, 0, 0, 0, 0, 0, 0, 1.615},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// The ionization energy of hydrogen (eV).
constexpr double chi_h = 13.595;

}  // namespace

double hminus_photodetachment(double freq) {
  // Below this branch, the fit uses nested division, i.e. Horner form in 1/freq.
  if (freq <= 1.8259e14) return 0.0;
  if (freq < 2.111e14) return (1.052e13 / freq - 0.1251) / freq + 3.695e-16;
  return ((((4.808e11 / freq) * 1e30 - 5.519e27) / freq + 1.481e13) / freq +
          0.005358) /
             freq +
         6.801e-20;
}

HydrogenCollisions hydrogen_collision_rates(double t, double tkev, double xne) {
  HydrogenCollisions q{};
  // th is I/kT; for example, tkev = 0.5 eV gives th = 27.19, and level 2 then ionizes with
  // exp(-6.80).
  const double th = chi_h / tkev;
  for (int i = 0; i < 8; ++i) {
    const double y = i + 1;
    q[i][i] = 2.2e-8 * common::ipow(y, 3) / std::sqrt(th) *
              std::exp(-th / common::ipow(y, 2)) * xne;
    for (int k = i + 1; k < 8; ++k) {
      const double z = k + 1;
      // The gap between levels as a fraction of I: for 1 to 2 it is 1 - 1/4 = 0.75, so x0 = 0.75
      // th.
      const double gik = 1.0 / common::ipow(y, 2) - 1.0 / common::ipow(z, 2);
      const double x0 = th * gik;
      const double e1 = expi(1, x0);
      const double e5 = expi(5, x0);
      const double rate = 2.186e-10 * f[i][k] / common::ipow(gik, 2) * x0 *
                          std::sqrt(t) * (e1 + 0.148 * x0 * e5);
      q[i][k] = rate * xne;
      // Detailed balance with statistical weights 2 n^2: the downward rate is the upward one times
      // (n_i/n_k)^2 exp(dE/kT).
      q[k][i] = q[i][k] * common::ipow(y / z, 2) * std::exp(x0);
    }
  }
  return q;
}

std::array<double, 6> hydrogen_departures(const HydrogenCollisions& qcoll,
                                          const std::array<double, 6>& qradik,
                                          const std::array<double, 6>& qradki) {
  // a(i, k) at [(k-1) 6 + (i-1)].
  std::array<double, 36> a{};
  std::array<double, 6> right{};
  // Checks only rows 1 to 6 of qcoll (all 8 columns) and the radiative sums; any non-finite value
  // returns six NaNs before a matrix is built.
  bool numbers = true;
  for (int i = 0; i < 6; ++i) {
    numbers = numbers && std::isfinite(qradik[i]) && std::isfinite(qradki[i]);
    for (int k = 0; k < 8; ++k) numbers = numbers && std::isfinite(qcoll[i][k]);
  }
  if (!numbers) {
    right.fill(std::numeric_limits<double>::quiet_NaN());
    return right;
  }
  for (int i = 0; i < 6; ++i) {
    // The right side gathers the terms whose partner populations are held at b = 1: recombination,
    // collisional ionization and the rates to levels 7 and 8.
    right[i] = qradki[i] + qcoll[i][i] + qcoll[i][6] + qcoll[i][7];
    double out = 0.0;
    // out includes the ionization rate q[i][i] and the rates to levels 7 and 8, so the diagonal
    // holds every way out of level i.
    for (int k = 0; k < 8; ++k) out += qcoll[i][k];
    const double diagonal = qradik[i] + out;
    // a(i, k) is stored column by column at [(k-1) 6 + (i-1)].
    for (int k = 0; k < 6; ++k) a[k * 6 + i] = k == i ? diagonal : -qcoll[i][k];
  }
  // A level with no rate at all (no electrons, and level 1 or no radiation)
  // leaves its row empty: the system is singular and has no solution.
  for (int i = 0; i < 6; ++i) {
    bool empty = true;
    for (int k = 0; k < 6; ++k) empty = empty && a[k * 6 + i] == 0.0;
    if (empty) {
      right.fill(std::numeric_limits<double>::quiet_NaN());
      return right;
    }
  }
  std::array<std::int32_t, 6> work{};
  // right goes in as the source terms and holds the six b values after solvit.
  solvit(a, 6, right, work);
  return right;
}

HminusCollisions hminus_collision_rates(double t, double xne, double b1,
                                        double xnfph1, double xnfph2) {
  // theta is 5040/T, so T = 5040 K gives theta = 1 and qelect = 1.995e-9 xne.
  const double theta = 5040.0 / t;
  HminusCollisions q;
  // The three coefficients are binary32 values.
  q.qelect = 1.9952632879238763e-09 * (std::sqrt(theta) * theta) * xne;
  q.qassoc = 3.990526575847753e-09 * b1 * xnfph1;
  // The cube root of theta is taken through pow with exponent 0.333333.
  q.qcharg = 3.981070761938099e-08 * std::pow(theta, 0.333333) * xnfph2;
  return q;
}

VARNEL7V_VECTORIZE void add_rate_point(const RatePoint& point,
                                       StateqCache& sums) {
  // 4 pi / h and 2 h / c^2 with h = 6.6256e-27, held to binary32 precision.
  const double rfrwt = 1.89664316507122e+27 * point.rcowt / point.freq;
  // 2 h nu^3 / c^2 written as 2 h nu (nu / c)^2, with c in cm/s.
  const double hvc = 1.3251200744985003e-26 * point.freq *
                     common::ipow(point.freq / 29979245800.0, 2);
  const int n = point.n;
  depth_array rj, rje, rjedt;
  for (int j = 0; j < n; ++j) {
    rj[j] = rfrwt * point.jnu[j];
    rje[j] = rfrwt * point.ehvkt[j] * (point.jnu[j] + hvc);
    // Only the factor exp(-h nu/kT) is differentiated over T, giving exp x h nu / (k T^2), that
    // is, hkt freq / t.
    rjedt[j] = rje[j] * point.hkt[j] * point.freq / point.t[j];
  }
  // Starts at level 2, so level 1's sums stay 0; hcont[i-1] is the cross-section of level i+1.
  for (int i = 1; i < 6; ++i) {
    const double sigma = point.hcont[i - 1];
    double* __restrict ik = sums.qradik[i].data();
    double* __restrict d = sums.dqrad[i].data();
    double* __restrict ki = sums.qradki[i].data();
    for (int j = 0; j < n; ++j) {
      ik[j] += sigma * rj[j];
      d[j] += sigma * rjedt[j];
      ki[j] += sigma * rje[j];
    }
  }
  const double sigma = point.hminbf;
  for (int j = 0; j < n; ++j) {
    sums.qrdhmk[j] += sigma * rj[j];
    sums.dqrd[j] += sigma * rjedt[j];
    sums.qrdkhm[j] += sigma * rje[j];
  }
}


namespace {

// The listing of mode 3.
const common::Layout hminus_heading{
    R"("1",/,/,/,/,/,36X,"HMINUS STATISTICAL EQUILIBRIUM",/,10X,"RHOX",7X,"QELECT",6X,"QASSOC",6X,"QCHARG",6X,"QRDKHM",6X,"QRDHMK",7X,"BMIN")"};
const common::Layout hminus_row{"(I5,1P,6E12.3,0P,F10.4)"};
const common::Layout rates_heading{
    R"("1",/,/,/,/,/,30X,"STATISTICAL EQUILIBRIUM RATES    RATE=SIGN(ALOG10( MAX (ABS(RATE*1.E20),1.)),RATE) ",/,"0 RAD   1-K   K-1   2-K   K-2   3-K   K-3   4-K   K-4   5-K   K-5   6-K   K-6   COLL  1-K   2-K   3-K   4-K   5-K   6-K   5-8   6-8 ",/,"  COLL  1-2   1-3   1-4   1-5   1-6   1-7   2-3   2-4   2-5   2-6   2-7   3-4   3-5   3-6   3-7   4-5   4-6   4-7   5-6   5-7   6-7 ")"};
const common::Layout rates_row{R"("0",I5,12F6.2,6X,8F6.2)"};
const common::Layout collisions_row{"(6X,21F6.2)"};
const common::Layout hydrogen_table{
    R"("1",/,/,/,/,/,30X,"STATISTICAL EQUILIBRIUM FOR HYDROGEN",/,15X,"RHOX",10X,"B1",8X,"B2",8X,"B3",8X,"B4",8X,"B5",8X,"B6",/,)"
    R"((8X,I2,1P,E11.4,1X,0P,6F10.4))"};

// A rate as the rate table shows it: log10 of |rate| x 1e20, at least 0,
// with the sign of the rate.
double shown(double rate) {
  // For example, a rate of 3e-15 shows as 5.48, a rate of -3e-15 as -5.48, and any rate of
  // magnitude below 1e-20 as 0.
  return std::copysign(std::log10(std::max(std::fabs(rate * 1e20), 1.0)), rate);
}

// Stores a departure coefficient unless it is no number or not positive;
// then the depth keeps its previous value and standard error says so.
void store(double& kept, double value, const char* what, int depth) {
  // A NaN fails the first test, so NaNs and values of 0 or less both go to the message.
  if (value > 0.0 && std::isfinite(value)) {
    kept = value;
    return;
  }
  common::write_text_record(
      0, "statistical equilibrium: " + std::string(what) + " at depth " +
             std::to_string(depth) + " came out as " +
             common::number_text(value) + "; the previous value " +
             common::number_text(kept) + " is kept");
  common::flush_unit(0);
}

void clear() {
  StateqCache& s = stateq_cache;
  s = StateqCache{};
  // told fixes the temperatures that the linear recombination correction of mode 3 measures from.
  for (int j = 0; j < rhox.nrhox; ++j) s.told[j] = temp.t[j];
}

void add(double rcowt) {
  RatePoint p;
  p.freq = freq.freq;
  p.rcowt = rcowt;
  // Fills hcont[0..4] with the cross-sections of levels 2 to 6 at this frequency.
  for (int n = 2; n <= 6; ++n) p.hcont[n - 2] = coulx(n, freq.freq, 1.0);
  p.hminbf = hminus_photodetachment(freq.freq);
  p.n = rhox.nrhox;
  // The spans view the records without copying; add_rate_point reads them within this call only.
  p.jnu = taushj.jnu;
  p.ehvkt = freq.ehvkt;
  p.hkt = temp.hkt;
  p.t = temp.t;
  add_rate_point(p, stateq_cache);
}

void solve_hminus(int level) {
  StateqCache& s = stateq_cache;
  if (level > 0) common::write_text(listing_unit, hminus_heading);
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double dt = temp.t[j] - s.told[j];
    // bhyd of level 1 here is the previous solution, because solve_hminus runs before
    // solve_hydrogen.
    const HminusCollisions c =
        hminus_collision_rates(temp.t[j], state.xne[j], bhyd.bhyd[0][j],
                               bhyd.xnfph[0][j], bhyd.xnfph[1][j]);
    // The corrected attachment sum is stored back, so the listing shows it.
    s.qrdkhm[j] = s.qrdkhm[j] + s.dqrd[j] * dt;
    // If the radiative terms are small next to the collisions, the ratio tends to 1.
    const double bmin = (s.qrdkhm[j] + c.qelect + c.qassoc + c.qcharg) /
                        (s.qrdhmk[j] + c.qelect + c.qassoc + c.qcharg);
    // The depth is passed one-based, as the listing numbers it.
    store(bhyd.bmin[j], bmin, "the H-minus departure coefficient", j + 1);
    common::write_text(listing_unit, hminus_row, j + 1, rhox.rhox[j], c.qelect,
                       c.qassoc, c.qcharg, s.qrdkhm[j], s.qrdhmk[j],
                       bhyd.bmin[j]);
  }
}

void print_rates(int depth, const std::array<double, 6>& qradik,
                 const std::array<double, 6>& qradki,
                 const HydrogenCollisions& q) {
  // The first row holds twelve radiative entries, ionization and recombination alternating for
  // levels 1 to 6, then six ionizations, then the rates from 5 to 8 and from 6 to 8.
  std::array<double, 20> first;
  for (int i = 0; i < 6; ++i) {
    first[2 * i] = shown(qradik[i]);
    first[2 * i + 1] = shown(qradki[i]);
    first[12 + i] = shown(q[i][i]);
  }
  first[18] = shown(q[4][7]);
  first[19] = shown(q[5][7]);
  std::array<double, 21> second;
  int m = 0;
  for (int i = 0; i < 6; ++i) {
    // The 21 upward collision pairs from 1-2 to 6-7, in the order of the heading.
    for (int k = i + 1; k < 7; ++k) second[m++] = shown(q[i][k]);
  }
  common::write_text(listing_unit, rates_row, depth, first);
  common::write_text(listing_unit, collisions_row, second);
}

void solve_hydrogen(int level) {
  StateqCache& s = stateq_cache;
  if (level > 0) common::write_text(listing_unit, rates_heading);
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double dt = temp.t[j] - s.told[j];
    const HydrogenCollisions q =
        hydrogen_collision_rates(temp.t[j], temp.tkev[j], state.xne[j]);
    std::array<double, 6> qradik, qradki;
    for (int i = 0; i < 6; ++i) {
      // Stored back, so the rate table and any later reading see the corrected recombination sum.
      s.qradki[i][j] = s.qradki[i][j] + s.dqrad[i][j] * dt;
      qradik[i] = s.qradik[i][j];
      qradki[i] = s.qradki[i][j];
    }
    // On failure, all six b values are NaN; store then keeps every level's old value and reports
    // each level on its own.
    const std::array<double, 6> b = hydrogen_departures(q, qradik, qradki);
    for (int l = 0; l < 6; ++l) {
      char what[64];
      std::snprintf(what, sizeof what,
                    "the departure coefficient of hydrogen level %d", l + 1);
      store(bhyd.bhyd[l][j], b[l], what, j + 1);
    }
    // The rate table is printed only at print level 2 or more; the hydrogen table below is printed
    // at every level.
    if (level > 1) print_rates(j + 1, qradik, qradki, q);
  }
  TableItems table;
  // Lists the values stored after every depth is solved, including values kept where a solution
  // was rejected.
  for (int j = 0; j < rhox.nrhox; ++j) {
    table.row(j + 1, {rhox.rhox[j], bhyd.bhyd[0][j], bhyd.bhyd[1][j],
                      bhyd.bhyd[2][j], bhyd.bhyd[3][j], bhyd.bhyd[4][j],
                      bhyd.bhyd[5][j]});
  }
  table.write(hydrogen_table);
}

}  // namespace

void stateq(std::int32_t mode, double rcowt) {
  switch (integration_mode(mode)) {
    case IntegrationMode::clear:
      clear();
      return;
    case IntegrationMode::add:
      add(rcowt);
      return;
    case IntegrationMode::finish: {
      const int level = print_level();
      // H-minus goes first and reads the level 1 coefficient of the last solution; the hydrogen
      // solution then overwrites it.
      solve_hminus(level);
      solve_hydrogen(level);
      return;
    }
  }
}

}  // namespace varnel7v
