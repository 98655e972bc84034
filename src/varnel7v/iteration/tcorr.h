// The temperature correction of the model iteration.
//
// The correction of each depth is the sum of three parts (Avrett and
// Krook 1963, ApJ 137, 874, for the first two):
//   dtflux  the flux-derivative correction: the Rosseland optical-depth
//           shift that makes the total (radiative plus convective) flux
//           constant, from the integral of the flux error, turned into a
//           temperature change through dT/dtau;
//   dtlamb  the Lambda correction: a Newton step on radiative equilibrium,
//           int kappa (J - B) dnu = 0, with the diagonal of the Lambda
//           operator standing for the response of J to B (used above
//           Rosseland depth 1 and while convection carries less than 1e-5
//           of the flux);
//   dtsurf  one value for all depths from the surface flux error,
//           dT = T(1) (H - H(0)) / (4 H), less what the deeper corrections
//           already do between Rosseland depths 0.1 and 2.
// The correction is damped against oscillation between iterations, and the
// depth points are moved in column mass by the change of the hydrostatic
// pressure that the new temperatures cause at fixed Rosseland depth.  Far
// from flux constancy the temperatures are replaced: in the first
// iteration of a radiative model by the grey law, in a convective model by
// a structure rebuilt along the effective gradient.
#pragma once

#include <cstdint>
#include <span>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The frequency sums of one iteration, and the corrections.
struct TcorrCache {
  depth_array rjmins{};  // sum of rcowt abtot (J - S): absorbed minus emitted
  depth_array rdabh{};   // sum of rcowt (d abtot / d rhox) / abtot H
  depth_array rdiagj{};  // sum of rcowt d(absorbed - emitted)/dT through the
                         // Lambda diagonal
  depth_array t1{};      // the correction of the latest finishing call
  depth_array oldt1{};   // the correction applied in the previous one; kept
                         // across iterations and decks
};

inline TcorrCache tcorr_cache;

// ---- state-free parts ----------------------------------------------------

// Half the Lambda-operator diagonal contributed by one interval d of
// monochromatic optical depth, for a source linear in tau:
//   d > 0.01 (or NaN): (d + E3(d) - 1/2) / (2 d), with E3 taken as 0 from
//                      d = 10 on;
//   0 < d <= 0.01:     its series (0.922784335098467 - ln d) d (1/4 + d/12
//                      + d^2/96 + d^3/720), to 0.27 per cent of the other
//                      form at d = 0.01;
//   d <= 0:            0, the limit at d -> 0.
double lambda_half_diagonal(double d);

// The damping of one depth's correction t1 against the previous one:
// x 1.25 while the sign stays, x 0.5 when it turns; unchanged after a zero.
double damped_correction(double oldt1, double t1);

// The surface taper of the flux-derivative correction: while tauros(j) <
// 0.03 (j = 1, 2, ..., at most n) the corrections of depths 1..j are
// halved, so the k-th of m such top points is halved m - k + 1 times; then
// depths 1 and 2 are set to 0.  n >= 2.
void taper_surface(std::span<double> dtflux, std::span<const double> tauros,
                   int n);

// Where the Lambda correction stops (convection, or below Rosseland depth
// 1): the correction of depth j (0-based) becomes 0 and those of the five
// depths above it are halved.  Applied at every such depth in turn, this
// tapers the five depths above the first of them by 1/32, 1/16, 1/8, 1/4
// and 1/2 from the nearest upward, when enough depths follow.
void cut_lambda_correction(std::span<double> dtlamb, int j);

// The surface correction less its overlap with the deeper corrections:
// tav = 0 when its sign differs from dtsur's (or either is 0 or NaN), tav
// held to |dtsur|; returns dtsur - tav.
double surface_overlap(double dtsur, double tav);

// Rebuilds the temperatures of a convective model along the effective
// gradient, the flux-weighted mean of the model's gradient dltdlp and the
// adiabatic one, at least (dltdlp + 1)/3 where convection carries flux:
//   ln T(j) = ln T(j-1) + int grdeff d ln rhox
// from the first depth with convective flux whose total pressure ptotal is
// at most 5 grav rhox, that is where the boundary pressure ptotal - grav
// rhox is at most 4 times the weight of the overlying column (from the
// second depth when that is the first; the top temperature stays).
// Returns false, changing nothing, when no depth qualifies.  n >= 2.
bool rebuild_along_gradient(std::span<double> t, std::span<const double> rhox,
                            std::span<const double> ptotal, double grav,
                            std::span<const double> flxrad,
                            std::span<const double> dltdlp,
                            std::span<const double> grdadb,
                            std::span<const double> flxcnv, int n);

// The grey starting law T = teff (3/4 (tau + 0.71 - 0.1331 exp(-3.4488
// tau)))^(1/4).
double grey_temperature(double teff, double tau);

// ---- the routine ---------------------------------------------------------

// tcorr(mode, rcowt) in the frequency-integration protocol
// (frequency_integration.h).
//   mode 1  clears the sums and flux.flxrad.
//   mode 2  reads taushj (taunu, hnu, jmins), abtot (abtot, alpha), freq
//           (freq, stim, bnu), temp (t, hkt) and rhox, and adds the point:
//           flxrad += rcowt H, and the sums of TcorrCache.
//   mode 3  reads abross (abross, tauros), the convection record when
//           convec ran in this iteration (zeros otherwise; convec.h), conv
//           (mixlth, ifconv), state (ptotal, rho), rad (prad), turbpr
//           (pturb), teff (teff, grav), flux (flux) and iter (iter,
//           ifprnt); writes flux (flxerr: total flux error in per cent;
//           flxdrv: its derivative over tauros, above tauros 1 the
//           absorbed-minus-emitted energy in per cent of the flux), prints
//           the correction table when the print level of the iteration is
//           nonzero, and applies the correction: temp (t and the derived
//           arrays) and, unless the temperatures were replaced, rhox;
//           abross.tauros(1) is 0 again on return.  The hydrostatic
//           integration of the depth shift (ttaup) may stop the run; it is
//           not made when the grey restart keeps the column masses.
// The convective flux counts only with ifconv = 1, convec run in this
// iteration and a finite value; where it is 0 the radiative flux alone
// forms the correction.  A correction part that is no number counts as 0,
// as does the Lambda correction where its diagonal sum is 0 (pure
// scattering).
void tcorr(std::int32_t mode, double rcowt);

}  // namespace varnel7v
