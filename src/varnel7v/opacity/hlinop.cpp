#include "varnel7v/opacity/hlinop.h"

#include <algorithm>
#include <cmath>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/opacity/stark.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

constexpr double ryd = 3.28805e15;  // Hz, the hydrogen series limit
constexpr double cap = hydrogen_level_cap;

void refresh_model() {
  HlinopCache& c = hlinop_cache;
  if (c.filled && c.itemp1 == temp.itemp) return;
  for (int j = 0; j < detail::depth_count(); ++j) {
    c.mlast[j] = hydrogen_last_level(state.xne[j]);
    for (int n = 1; n <= 4; ++n) {
      const double nn = n * n;
      c.bolt[n - 1][j] = 2.0 *
                         std::exp(-(constants::rydberg_ev - constants::rydberg_ev / nn) /
                                  temp.tkev[j]) *
                         nn * bhyd.bhyd[n - 1][j] * bhyd.xnfph[0][j] / state.rho[j];
    }
  }
  c.itemp1 = temp.itemp;
  c.filled = true;
}

// The departure-coefficient factors of line n -> m at depth j: the
// absorption's 1 - exp(-h nu/kT) b_m/b_n and the source function's
// denominator b_n/b_m - exp(-h nu/kT).  Upper levels above 6 are in
// equilibrium (b_m = 1), so all of them share one pair per depth.
struct LevelFactors {
  double stim;
  double den;
};

LevelFactors level_factors(int n, int m, int j) {
  const double bn = bhyd.bhyd[n - 1][j];
  const double bm = m <= 6 ? bhyd.bhyd[m - 1][j] : 1.0;
  const double ehvkt = freq.ehvkt[j];
  return {1.0 - ehvkt * bm / bn, bn / bm - ehvkt};
}

// The absorption of a line at depth j and its share of the source
// function's numerator.
struct LineTerm {
  double a;
  double s;
};

LineTerm line_term(const StarkLine& line, int n, const LevelFactors& b, int j,
                   double f0) {
  const double a = stark_absorption(line, f0, state.xne[j], temp.hkt[j]) * b.stim *
                   hlinop_cache.bolt[n - 1][j];
  return {a, a * freq.bnu[j] * freq.stim[j] / b.den};
}

}  // namespace

HydrogenSeries hydrogen_series(double nu) {
  HydrogenSeries s;
  const double x = std::sqrt(ryd / nu);  // NaN for nu < 0 or NaN, inf at 0
  if (!(x >= 1.0 && x < 5.0)) return s;
  const std::int32_t n = static_cast<std::int32_t>(x);
  if ((n == 1 && nu < 2e15) || (n == 2 && nu < 4.44e14)) return s;
  s.n = n;
  // At the limit the denominator is 0 (or, by rounding, slightly below).
  const double m = std::sqrt(ryd / (ryd / (n * n) - nu));
  s.mfreq = m < cap ? static_cast<std::int32_t>(m) : hydrogen_level_cap;
  return s;
}

std::int32_t hydrogen_last_level(double xne) {
  const double m = 1100.0 / std::pow(xne, 0.133333333);
  if (m >= cap) return hydrogen_level_cap;  // also xne = 0
  if (!(m >= 0.0)) return 0;
  return static_cast<std::int32_t>(m);
}

void add_hydrogen_lines(const HydrogenSeries& series, double sigma_limit) {
  const int n = series.n;
  if (n == 0) return;
  refresh_model();
  // The Stark field of the model is taken at the first profile the model
  // needs, not where every line has merged.
  const depth_array* f0 = nullptr;
  const HlinopCache& c = hlinop_cache;

  // The lines of this frequency: the same at every depth where they have
  // not merged.
  const std::int32_t m1 = std::max(series.mfreq, n + 1);
  const bool shifted = m1 > 6;
  const std::int32_t first = shifted ? m1 - 1 : m1;
  const std::int32_t last = shifted ? series.mfreq + 4 : series.mfreq + 1;
  const bool paschen_alpha = shifted && n == 4 && first <= 8;
  StarkLine lines[6];
  const int count = std::max(last - first + 1, 1);
  for (int i = 0; i < count; ++i) lines[i] = stark_line(n, first + i, freq.freq);
  const StarkLine p_alpha = paschen_alpha ? stark_line(3, 4, freq.freq) : StarkLine{};

  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    if (shifted && m1 > c.mlast[j]) {
      const double bn = bhyd.bhyd[n - 1][j];
      bhyd.ahline[j] = sigma_limit * (1.0 - freq.ehvkt[j] / bn) * c.bolt[n - 1][j];
      bhyd.shline[j] = freq.bnu[j] * freq.stim[j] / (bn - freq.ehvkt[j]);
      continue;
    }
    if (f0 == nullptr) f0 = &stark_field();
    double h = 0.0;
    double s = 0.0;
    if (paschen_alpha) {
      const LineTerm t = line_term(p_alpha, 3, level_factors(3, 4, j), j, (*f0)[j]);
      h = t.a;
      s = t.s;
    }
    const LevelFactors high = level_factors(n, 7, j);
    for (int i = 0; i < count; ++i) {
      const int m = first + i;
      const LineTerm t =
          line_term(lines[i], n, m > 6 ? high : level_factors(n, m, j), j, (*f0)[j]);
      h += t.a;
      s += t.s;
    }
    bhyd.ahline[j] = h;
    bhyd.shline[j] = h != 0.0 ? s / h : 0.0;
  }
}

void hlinop() {
  // The model's populations are taken at the first call of a temperature
  // structure, whether or not this frequency adds anything.
  refresh_model();
  const HydrogenSeries series = hydrogen_series(freq.freq);
  if (series.n == 0) return;
  // Just above the limit, so that the cross-section is the edge's.
  const double limit = 3.28806e15 / (series.n * series.n);
  add_hydrogen_lines(series, coulx(series.n, limit, 1.0));
}

}  // namespace varnel7v
