// The hydrostatic integration of a model atmosphere on a Rosseland
// optical-depth grid.
#pragma once

#include <array>
#include <span>

#include "varnel7v/input/ktab_table.h"
#include "varnel7v/numerics/map1.h"

namespace varnel7v {

// log10 kappa of the opacity table, column by column (log T varying
// fastest), converted from the integer table on the first call, and each
// column's interpolation pieces in log T (map1_single_pieces).
struct TtaupCache {
  std::array<std::array<double, ktab_nt>, ktab_np> tabkap{};
  std::array<std::array<Map1Piece, ktab_nt>, ktab_np> pieces{};
  bool filled = false;
};

inline TtaupCache ttaup_cache;

// Integrates dP/dtau = grav / kappa downward from the surface, in ln P
// against ln tau, with the opacity kappa from the built-in table of the
// Rosseland mean in log T and log P.  All arrays hold numtau (>= 2) values:
//   t       temperatures (K); t[0] is replaced by t[1] during the call, so
//           the surface opacity is that of the second depth
//   tau     optical depths, equally spaced in ln tau (the first step's
//           width is used throughout)
//   abstd   out: the opacity per gram at each depth (cm2/g)
//   ptotal  out: total pressure
//   p       out: gas pressure, ptotal - (prad - prad[0]) - pturb
//   prad, pturb  radiation and turbulent pressure
// The surface starts from the optically thin limit grav tau / kappa with
// kappa = 0.1, or from twice the radiation pressure where that is more, or
// from twice the radiation and turbulent pressures together where the
// turbulent pressure alone reaches the first guess.
// A depth that has not converged within 1000 passes, or a gas pressure of
// 0 or below, dumps the arrays on unit 6 and stops the run naming the
// depth, and the radiative acceleration above gravity where the rise of the
// radiation pressure alone has reached the total pressure.
void ttaup(std::span<double> t, std::span<const double> tau,
           std::span<double> abstd, std::span<double> ptotal,
           std::span<double> p, std::span<const double> prad,
           std::span<const double> pturb, double grav, int numtau);

}  // namespace varnel7v
