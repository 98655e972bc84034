#include "varnel7v/input/ttaup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/powers.h"
#include "common/units.h"
#include "varnel7v/input/ktab_table.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/numerics/w.h"

namespace varnel7v {

namespace {

// The table's nodes: log10 T of the rows and log10 P (dyn/cm2) of the
// columns.
constexpr int nt = ktab_nt;
constexpr int np = ktab_np;
constexpr const std::array<double, nt>& tabt = ktab_logt;
constexpr const std::array<double, np>& tabp = ktab_logp;

// The searches start from the last bracket found, which needs rising nodes.
constexpr bool rising(std::span<const double> x) {
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (!(x[i - 1] < x[i])) return false;
  }
  return true;
}
static_assert(rising(tabt) && rising(tabp));

void fill_tabkap(TtaupCache& kept) {
  for (int ip = 0; ip < np; ++ip) {
    for (int it = 0; it < nt; ++it) {
      kept.tabkap[ip][it] = ktab[ip][it] / 1000.0;
    }
    map1_single_pieces(tabt, kept.tabkap[ip], nt, kept.pieces[ip]);
  }
  kept.filled = true;
}

// The arrays down to the failed depth j (1-based).  Where the radiation
// pressure alone has risen from the surface by more than the total
// pressure, the radiative acceleration exceeds gravity: no static
// structure exists on this opacity, and the message says so.
[[noreturn]] void dump_and_stop(int j, std::span<const double> p,
                                std::span<const double> ptotal,
                                std::span<const double> prad,
                                std::span<const double> pturb,
                                std::span<const double> abstd, double error) {
  const double depth = j;
  w("J     ", std::span(&depth, 1), 1);
  w("P     ", p, j);
  w("PTOTAL", ptotal, j);
  w("PRAD  ", prad, j);
  w("PTURB ", pturb, j);
  w("ABSTD ", abstd, j);
  w("ERROR ", std::span(&error, 1), 1);
  std::string reason =
      "hydrostatic integration failed at depth " + std::to_string(j);
  if (p[j - 1] <= 0.0 && prad[j - 1] - prad[0] >= ptotal[j - 1]) {
    reason +=
        ": the radiation pressure grows faster than the total pressure "
        "(radiative acceleration above gravity)";
  }
  common::error_stop(reason);
}

}  // namespace

void ttaup(std::span<double> t, std::span<const double> tau,
           std::span<double> abstd, std::span<double> ptotal,
           std::span<double> p, std::span<const double> prad,
           std::span<const double> pturb, double grav, int numtau) {
  if (!ttaup_cache.filled) fill_tabkap(ttaup_cache);
  const auto& pieces = ttaup_cache.pieces;
  const double dlgtau = std::log(tau[1] / tau[0]);
  // ln P at the last four depths and the last three steps of ln P over one
  // step of ln tau, most recent first.
  double plog1 = 0.0, plog2 = 0.0, plog3 = 0.0, plog4 = 0.0;
  double dplog1 = 0.0, dplog2 = 0.0, dplog3 = 0.0;

  // The first guess at the surface: an opacity of 0.1, or less where the
  // radiation pressure would otherwise exceed half the total pressure.
  abstd[0] = 0.1;
  if (prad[0] > 0.0) {
    const double limit = 0.5 * grav * tau[0] / prad[0];
    abstd[0] = limit < 0.1 ? limit : 0.1;
  }
  // A first guess at or below the turbulent pressure would leave no gas
  // pressure in the first pass although the surface's fixed point exists:
  // start then from twice the radiation and turbulent pressures together.
  if (grav / abstd[0] * tau[0] <= pturb[0]) {
    abstd[0] = 0.5 * grav * tau[0] / (prad[0] + pturb[0]);
  }
  const double t1 = t[0];
  t[0] = t[1];

  std::array<double, np> pkap{};
  // The brackets last found in log T and in log P: each search starts there.
  int kt = 0, kp = 0;
  for (int j = 0; j < numtau; ++j) {
    // The table's column values at this temperature, all in one bracket;
    // only those that the pieces in log P read are formed.
    const double tlog10 = std::log10(t[j]);
    kt = map1_single_index(tabt, nt, tlog10, kt);
    // The piece of pkap in log P of the bracket the last pass used.
    Map1Piece pkap_piece{};
    int fitted_kp = -1;
    // Predictor: at the surface the optically thin limit P = g tau / kappa;
    // then the last step carried on; from depth 5 Milne's predictor.
    double plog;
    if (j == 0) {
      plog = std::log(grav / abstd[0] * tau[0]);
    } else if (j < 4) {
      plog = plog1 + dplog1;
    } else {
      plog = (3.0 * plog4 + 8.0 * dplog1 - 4.0 * dplog2 + 8.0 * dplog3) / 3.0;
    }
    double error = 1.0;
    double dplog = 0.0;
    for (int n = 1;;) {
      ptotal[j] = std::exp(plog);
      p[j] = ptotal[j] + (prad[0] - prad[j]) - pturb[j];
      if (p[j] <= 0.0)
        dump_and_stop(j + 1, p, ptotal, prad, pturb, abstd, error);
      const double plog10 = std::log10(p[j]);
      kp = map1_single_index(tabp, np, plog10, kp);
      if (kp != fitted_kp) {
        // The piece of index kp reads pkap from kp - 1 to kp + 2 at most.
        const int last = std::min(kp + 2, np - 1);
        for (int ip = std::max(kp - 1, 0); ip <= last; ++ip) {
          pkap[ip] = map1_single_value(pieces[ip][kt], tlog10);
        }
        pkap_piece = map1_single_piece(tabp, pkap, np, kp);
        fitted_kp = kp;
      }
      const double x = map1_single_value(pkap_piece, plog10);
      abstd[j] = common::exp10_fixed(x);
      dplog = grav / abstd[j] * tau[j] / ptotal[j] * dlgtau;
      ++n;
      if (n == 1001) dump_and_stop(j + 1, p, ptotal, prad, pturb, abstd, error);
      if (error <= 5e-5) break;
      // Corrector: at the surface the fixed point of P = g tau / kappa(P);
      // then the trapezoidal rule; from depth 5 Hamming's corrector.
      double pnew;
      if (j == 0) {
        pnew = std::log(grav / abstd[0] * tau[0]);
      } else if (j < 4) {
        pnew = (plog + 2.0 * plog1 + dplog + dplog1) / 3.0;
      } else {
        pnew = (126.0 * plog1 - 14.0 * plog3 + 9.0 * plog4 + 42.0 * dplog +
                108.0 * dplog1 - 54.0 * dplog2 + 24.0 * dplog3) /
               121.0;
      }
      // Each new value is averaged with the old one.
      error = std::fabs(pnew - plog);
      plog = (pnew + plog) / 2.0;
    }
    plog4 = plog3;
    plog3 = plog2;
    plog2 = plog1;
    plog1 = plog;
    dplog3 = dplog2;
    dplog2 = dplog1;
    dplog1 = dplog;
  }
  t[0] = t1;
}

}  // namespace varnel7v
