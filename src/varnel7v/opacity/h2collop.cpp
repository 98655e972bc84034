#include "varnel7v/opacity/h2collop.h"

#include <array>
#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/cool_tables.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

// Highest wavenumber of the tables, cm-1.
constexpr double last_wavenumber = 20000.0;

using Column = std::array<double, cia_nt>;

// The tables' columns at a wavenumber, linear between the 250 cm-1 nodes.
struct Columns {
  Column h2h2, h2he;
};

Columns columns_at(double waveno) {
  // Node nu (1-based) at 250 (nu - 1) cm-1, 1..80, and the fraction of the
  // way to node nu + 1.  A wavenumber below 0 (or NaN) takes node 1, with
  // the negative fraction of the first interval's line extended.
  const int nu = clamped_trunc(waveno / 250.0, 0, cia_nnu - 2) + 1;
  const double delnu = (waveno - 250 * (nu - 1)) / 250.0;
  Columns c;
  for (int it = 0; it < cia_nt; ++it) {
    c.h2h2[it] = h2h2[nu - 1][it] * (1.0 - delnu) + h2h2[nu][it] * delnu;
    c.h2he[it] = h2he[nu - 1][it] * (1.0 - delnu) + h2he[nu][it] * delnu;
  }
  return c;
}

// The temperature node (1-based, 1..6) below t and the fraction of the way
// to the next, held to the table.
struct TemperatureNode {
  int it;
  double delt;
};

TemperatureNode temperature_node(double t) {
  const int it = clamped_trunc(t / 1000.0, 1, cia_nt - 1);
  double delt = (t - 1000 * it) / 1000.0;
  if (delt < 0.0) delt = 0.0;
  if (delt > 1.0) delt = 1.0;
  return {it, delt};
}

CollisionCoefficients at_temperature(const Columns& c, double t) {
  const TemperatureNode n = temperature_node(t);
  return {c.h2h2[n.it - 1] * (1.0 - n.delt) + c.h2h2[n.it] * n.delt,
          c.h2he[n.it - 1] * (1.0 - n.delt) + c.h2he[n.it] * n.delt};
}

}  // namespace

double h2_equilibrium(double t, double tkev, double tlog) {
  return std::exp(
      4.478 / tkev - 46.4584 +
      (((((1.06206e-18 - 3.0872e-23 * t) * t - 1.49567e-14) * t + 1.11822e-10) * t - 4.93992e-7) *
           t +
       0.0016366) *
          t -
      1.5 * tlog);
}

CollisionCoefficients h2_collision_coefficients(double waveno, double t) {
  return at_temperature(columns_at(waveno), t);
}

void h2collop(depth_array& ah2coll) {
  const int n = detail::depth_count();
  H2collopCache& kept = h2collop_cache;
  if (kept.model.stale(n)) {
    for (int j = 0; j < n; ++j) {
      kept.xnh2[j] = common::ipow(2.0 * bhyd.xnfph[0][j] * bhyd.bhyd[0][j], 2) *
                     h2_equilibrium(temp.t[j], temp.tkev[j], temp.tlog[j]);
    }
    kept.model.fill(n);
  }
  freq.waveno = freq.freq / constants::c_light;
  if (freq.waveno > last_wavenumber) {
    for (int j = 0; j < n; ++j) ah2coll[j] = 0.0;
    return;
  }
  const Columns c = columns_at(freq.waveno);
  for (int j = 0; j < n; ++j) {
    const CollisionCoefficients k = at_temperature(c, temp.t[j]);
    ah2coll[j] =
        (std::pow(10.0, k.h2he) * bhe.xnfhe[0][j] + std::pow(10.0, k.h2h2) * kept.xnh2[j]) *
        kept.xnh2[j] / state.rho[j] * freq.stim[j];
  }
}

}  // namespace varnel7v
