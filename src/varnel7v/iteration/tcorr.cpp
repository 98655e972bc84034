#include "varnel7v/iteration/tcorr.h"

#include <array>
#include <cmath>

#include "common/layout.h"
#include "common/powers.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/input/ttaup.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/frequency_integration.h"
#include "varnel7v/iteration/listing_table.h"
#include "varnel7v/iteration/print_level.h"
#include "varnel7v/iteration/vectorize.h"
#include "varnel7v/numerics/deriv.h"
#include "varnel7v/numerics/expi.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v {

double lambda_half_diagonal(double d) {
  if (d > 0.01 || std::isnan(d)) {
    const double ex = d < 10.0 ? expi(3, d) : 0.0;
    return 0.5 * (d + ex - 0.5) / d;
  }
  if (d <= 0.0) return 0.0;
  return (0.922784335098467 - std::log(d)) * d *
         (0.25 + d * (0.0833333333333333 +
                      d * (0.0104166666666667 + d * 0.00138888888888889)));
}

double damped_correction(double oldt1, double t1) {
  if (oldt1 * t1 > 0.0) t1 = t1 * 1.25;
  if (oldt1 * t1 < 0.0) t1 = t1 * 0.5;
  return t1;
}

void taper_surface(std::span<double> dtflux, std::span<const double> tauros,
                   int n) {
  for (int j = 0; j < n && tauros[j] < 0.03; ++j) {
    for (int k = 0; k <= j; ++k) dtflux[k] = dtflux[k] * 0.5;
  }
  dtflux[0] = 0.0;
  dtflux[1] = 0.0;
}

void cut_lambda_correction(std::span<double> dtlamb, int j) {
  dtlamb[j] = 0.0;
  for (int k = j - 1; k >= 0 && k >= j - 5; --k) dtlamb[k] = dtlamb[k] * 0.5;
}

double surface_overlap(double dtsur, double tav) {
  if (!(dtsur * tav > 0.0)) tav = 0.0;
  if (std::fabs(tav) > std::fabs(dtsur)) tav = dtsur;
  return dtsur - tav;
}

bool rebuild_along_gradient(std::span<double> t, std::span<const double> rhox,
                            std::span<const double> ptotal, double grav,
                            std::span<const double> flxrad,
                            std::span<const double> dltdlp,
                            std::span<const double> grdadb,
                            std::span<const double> flxcnv, int n) {
  depth_array grdeff, rhoxl, integral;
  for (int j = 0; j < n; ++j) {
    grdeff[j] = (flxrad[j] * dltdlp[j] + flxcnv[j] * grdadb[j]) /
                (flxrad[j] + flxcnv[j]);
    if (flxcnv[j] > 0.0) {
      const double floor = (dltdlp[j] + 1.0) / 3.0;
      if (grdeff[j] < floor) grdeff[j] = floor;
    }
    rhoxl[j] = std::log(rhox[j]);
  }
  integ(rhoxl, grdeff, integral, n, 0.0);
  // Where the boundary pressure outweighs the overlying column many times,
  // dltdlp = (P / (grav rhox)) d ln T / d ln rhox magnifies a small rise of
  // the temperature into a gradient above the adiabatic one: convective
  // flux there does not start the rebuild.  It starts where the total
  // pressure is at most 5 times the column's weight grav rhox, that is,
  // where the boundary pressure ptotal - grav rhox is at most 4 times it.
  constexpr double most_pressure_over_weight = 5.0;
  auto starts_rebuild = [&](int j) {
    return flxcnv[j] > 0.0 &&
           ptotal[j] <= most_pressure_over_weight * grav * rhox[j];
  };
  int jstart = 0;
  while (jstart < n && !starts_rebuild(jstart)) ++jstart;
  if (jstart == n) return false;
  if (jstart == 0) jstart = 1;
  for (int j = jstart; j < n; ++j) {
    t[j] = t[j - 1] * std::exp(integral[j] - integral[j - 1]);
  }
  return true;
}

double grey_temperature(double teff_value, double tau) {
  return teff_value *
         std::pow(0.75 * (tau + 0.71 - 0.1331 * std::exp(-3.4488 * tau)), 0.25);
}

namespace {

// x held to -limit .. +limit; a NaN stays.
double limited(double x, double limit) {
  if (x > limit) return limit;
  if (x < -limit) return -limit;
  return x;
}

double nan_as_zero(double x) { return std::isnan(x) ? 0.0 : x; }

// The sums of one frequency point, depth by depth independently (a loop
// the compiler may vectorize; every sum keeps its order of operations).
VARNEL7V_VECTORIZE void add_sums(int n, double rcowt,
                                 const double* __restrict dabtot,
                                 const double* __restrict half) {
  double* __restrict rdabh = tcorr_cache.rdabh.data();
  double* __restrict rjmins = tcorr_cache.rjmins.data();
  double* __restrict rdiagj = tcorr_cache.rdiagj.data();
  double* __restrict flxrad = flux.flxrad.data();
  const double* __restrict ab = abtot.abtot.data();
  const double* __restrict alpha = abtot.alpha.data();
  const double* __restrict hnu = taushj.hnu.data();
  const double* __restrict jmins = taushj.jmins.data();
  const double* __restrict bnu = freq.bnu.data();
  const double* __restrict stim = freq.stim.data();
  const double* __restrict hkt = temp.hkt.data();
  const double* __restrict t = temp.t.data();
  const double nu = freq.freq;
  for (int j = 0; j < n; ++j) {
    rdabh[j] += dabtot[j] / ab[j] * hnu[j] * rcowt;
    rjmins[j] += ab[j] * jmins[j] * rcowt;
    flxrad[j] += hnu[j] * rcowt;
    const double diagj = half[j] + half[j + 1];
    const double dbdt = bnu[j] * nu * hkt[j] / t[j] / stim[j];
    rdiagj[j] += ab[j] * (diagj - 1.0) / (1.0 - alpha[j] * diagj) *
                 (1.0 - alpha[j]) * dbdt * rcowt;
  }
}

// lambda_half_diagonal of n interval depths d; pairs whose depths both
// take the exponential integral go through it side by side, with the
// operations of the one-depth code in each lane.
void add_half_diagonals(int n, const double* d, double* half) {
  auto integral_range = [](double x) { return x > 0.01 && x < 10.0; };
  int j = 0;
  for (; j + 1 < n; j += 2) {
    if (integral_range(d[j]) && integral_range(d[j + 1])) {
      const ExpiPair x = {d[j], d[j + 1]};
      const ExpiPair h = 0.5 * (x + expi3_pair(x) - 0.5) / x;
      half[j] = h[0];
      half[j + 1] = h[1];
    } else {
      half[j] = lambda_half_diagonal(d[j]);
      half[j + 1] = lambda_half_diagonal(d[j + 1]);
    }
  }
  for (; j < n; ++j) half[j] = lambda_half_diagonal(d[j]);
}

void clear_sums() {
  TcorrCache& s = tcorr_cache;
  s.rjmins = {};
  s.rdabh = {};
  s.rdiagj = {};
  for (int j = 0; j < rhox.nrhox; ++j) flux.flxrad[j] = 0.0;
}

void add_frequency(double rcowt) {
  const int n = rhox.nrhox;
  depth_array dabtot;
  deriv(rhox.rhox, abtot.abtot, dabtot, n);
  // The Lambda diagonal of each depth: the halves from the intervals above
  // and below it (the last depth takes the interval above twice).
  // half[j + 1] belongs to the interval below depth j; half[0] = 0 stands
  // above the top.
  std::array<double, max_depth + 1> half;
  half[0] = 0.0;
  depth_array d;
  double last = 0.0;
  for (int j = 0; j < n; ++j) {
    if (j < n - 1) last = taushj.taunu[j + 1] - taushj.taunu[j];
    d[j] = last;
  }
  add_half_diagonals(n, d.data(), half.data() + 1);
  add_sums(n, rcowt, dabtot.data(), half.data());
}

// The parts of the correction per depth, as the table lists them.
struct Correction {
  depth_array dtlamb{}, dtsurf{}, dtflux{}, hratio{};
};

Correction form_correction() {
  const int n = rhox.nrhox;
  TcorrCache& s = tcorr_cache;
  const ConvRecord& cv = computed_convection();
  const double target = flux.flux;
  const depth_array& tauros = abross.tauros;

  depth_array dtdrhx, ddlt, dabros;
  deriv(rhox.rhox, temp.t, dtdrhx, n);
  deriv(rhox.rhox, cv.dltdlp, ddlt, n);
  deriv(rhox.rhox, abross.abross, dabros, n);

  // The flux-derivative correction: the optical-depth shift that brings
  // the total flux to the target, weighted by the response of the flux to
  // the opacity gradient (g) and, where convection carries flux, to the
  // gradient through the mixing length (denominator D).
  depth_array cnvflx{}, denominator{};
  depth_array& rdabh = s.rdabh;
  const bool convective = conv.ifconv == 1;
  for (int j = 0; j < n; ++j) {
    const double flxrad = flux.flxrad[j];
    rdabh[j] = rdabh[j] - flxrad * dabros[j] / abross.abross[j];
    if (convective && j >= 2 && std::isfinite(cv.flxcnv[j])) {
      cnvflx[j] = cv.flxcnv[j];
    }
    if (cnvflx[j] == 0.0) {
      denominator[j] = flxrad;
      rdabh[j] = rdabh[j] / flxrad;
      continue;
    }
    double del = 1.0;
    double d = 0.0;
    if (cnvflx[j] > 0.0) del = cv.dltdlp[j] - cv.grdadb[j];
    if (conv.mixlth > 0.0) {
      const MixingLengthScales m = mixing_length_scales(
          state.ptotal[j], state.rho[j], cv.dlrdlt[j], cv.heatcp[j], temp.t[j],
          abross.abross[j], cv.hscale[j], conv.mixlth);
      d = m.dbase * m.dbase * 0.5;
    }
    const double cnvfl = cnvflx[j] / flxrad > 0.001 ? cnvflx[j] : 0.0;
    const double q = 1.0 + d / (d + del);
    denominator[j] = flxrad + cnvflx[j] * 1.5 * cv.dltdlp[j] / del * q;
    rdabh[j] = (rdabh[j] +
                cnvfl * (dtdrhx[j] / temp.t[j] * (1.0 - 9.0 * d / (d + del)) +
                         1.5 * ddlt[j] / del * q)) /
               denominator[j];
  }
  rdabh[0] = 0.0;
  rdabh[1] = 0.0;
  depth_array g, gflux, dtau;
  integ(rhox.rhox, rdabh, g, n, 0.0);
  for (int j = 0; j < n; ++j) {
    g[j] = std::exp(g[j]);
    gflux[j] = g[j] * (flux.flxrad[j] + cnvflx[j] - target) / denominator[j];
  }
  integ(tauros, gflux, dtau, n, 0.0);
  Correction c;
  for (int j = 0; j < n; ++j) {
    dtau[j] = limited(dtau[j] / g[j], 0.5 * tauros[j]);
    c.dtflux[j] = nan_as_zero(-dtau[j] * dtdrhx[j] / abross.abross[j]);
  }
  taper_surface(c.dtflux, tauros, n);

  for (int j = 0; j < n; ++j) {
    flux.flxerr[j] = (flux.flxrad[j] + cnvflx[j] - target) / target * 100.0;
  }
  deriv(tauros, flux.flxerr, flux.flxdrv, n);

  // The Lambda correction, above Rosseland depth 1 and only where
  // convection carries (almost) nothing; the five depths above the first
  // depth without it taper off.
  const double teff25 = teff.teff / 25.0;
  for (int j = 0; j < n; ++j) {
    const double convective_share = cnvflx[j] / flux.flxrad[j];
    if (convective_share < 0.001) {
      flux.flxdrv[j] = s.rjmins[j] / abross.abross[j] / target * 100.0;
    }
    double dtlamb =
        -(flux.flxdrv[j] * target / 100.0 / s.rdiagj[j] * abross.abross[j]);
    if (s.rdiagj[j] == 0.0) dtlamb = 0.0;
    c.dtlamb[j] = nan_as_zero(dtlamb);
    if (!(convective_share < 1e-5) || !(tauros[j] < 1.0)) {
      cut_lambda_correction(c.dtlamb, j);
    }
    c.dtlamb[j] = limited(c.dtlamb[j], teff25);
  }

  // The surface correction, less what the deeper corrections already do
  // between Rosseland depths 0.1 and 2.
  double dtsur =
      limited((target - flux.flxrad[0]) / target * 0.25 * temp.t[0], teff25);
  dtsur = nan_as_zero(dtsur);
  depth_array dum, tinteg;
  for (int j = 0; j < n; ++j) dum[j] = c.dtflux[j] + c.dtlamb[j];
  integ(tauros, dum, tinteg, n, 0.0);
  const double at_01 = 0.1, at_2 = 2.0;
  double tone, ttwo;
  map1(tauros, tinteg, n, std::span(&at_01, 1), std::span(&tone, 1), 1);
  map1(tauros, tinteg, n, std::span(&at_2, 1), std::span(&ttwo, 1), 1);
  dtsur = surface_overlap(dtsur, (ttwo - tone) * 0.5);

  for (int j = 0; j < n; ++j) {
    c.dtsurf[j] = dtsur;
    c.hratio[j] = convective_fraction(cnvflx[j], flux.flxrad[j]);
    s.t1[j] = c.dtflux[j] + c.dtlamb[j] + c.dtsurf[j];
  }
  return c;
}

// The heading and one row per depth, in one statement.
void print_correction(const Correction& c) {
  static const common::Layout table{
      R"("1",/,/,/,"0        RHOX        T      DTLAMB   DTSURF   DTFLUX      T1   CONV/TOTAL      ERROR     DERIV",/,)"
      R"((I3,1P,E12.4,0P,F10.1,4F9.1,1X,1P,E11.3,1X,0P,2F10.3))"};
  TableItems items;
  for (int j = 0; j < rhox.nrhox; ++j) {
    items.row(j + 1, {rhox.rhox[j], temp.t[j], c.dtlamb[j], c.dtsurf[j],
                      c.dtflux[j], tcorr_cache.t1[j], c.hratio[j],
                      flux.flxerr[j], flux.flxdrv[j]});
  }
  items.write(table);
}

// The change of column mass of each depth point: the relative change of the
// hydrostatic pressure at fixed Rosseland depth that the corrected
// temperatures tplus cause, on a grid uniform in ln tau between the
// model's top and bottom.
depth_array column_mass_shift(const depth_array& tplus) {
  const int n = rhox.nrhox;
  depth_array& tauros = abross.tauros;
  tauros[0] = abross.abross[0] * rhox.rhox[0];
  const double deltau =
      (std::log(tauros[n - 1]) - std::log(tauros[0])) / (n - 1);
  const double start = std::log(tauros[0]) - deltau;
  depth_array taunew;
  for (int j = 0; j < n; ++j) taunew[j] = std::exp(start + deltau * (j + 1));

  // Cleared, so that the arrays the integration dumps when it fails hold
  // no stale values beyond what it reached.
  depth_array tnew1{}, tnew2{}, prdnew{}, ab1{}, ab2{}, ptot1{}, ptot2{}, p1{},
      p2{};
  map1(tauros, temp.t, n, taunew, tnew1, n);
  map1(tauros, rad.prad, n, taunew, prdnew, n);
  ttaup(tnew1, taunew, ab1, ptot1, p1, prdnew, turbpr.pturb, teff.grav, n);
  map1(tauros, tplus, n, taunew, tnew2, n);
  ttaup(tnew2, taunew, ab2, ptot2, p2, prdnew, turbpr.pturb, teff.grav, n);
  depth_array ppp, rrr;
  for (int j = 0; j < n; ++j) ppp[j] = (ptot2[j] - ptot1[j]) / ptot1[j];
  map1(taunew, ppp, n, tauros, rrr, n);
  tauros[0] = 0.0;
  depth_array drhox;
  for (int j = 0; j < n; ++j) drhox[j] = rrr[j] * rhox.rhox[j];
  return drhox;
}

bool far_from_constancy_convective() {
  for (int j = 0; j < rhox.nrhox; ++j) {
    if (flux.flxerr[j] > 1000.0) return true;
  }
  return false;
}

// The first iteration of a radiative model whose deepest flux error is 90
// per cent or more, -50 or less, or no number, starts again from the grey
// temperatures.
bool grey_restart_due() {
  if (conv.ifconv == 1 || iter.iter > 1) return false;
  const double deep_error = flux.flxerr[rhox.nrhox - 1];
  return !(deep_error < 90.0) || !(deep_error > -50.0);
}

void apply_correction() {
  const int n = rhox.nrhox;
  TcorrCache& s = tcorr_cache;
  const bool damp = !(conv.ifconv == 1 || iter.iter == 1);
  for (int j = 0; j < n; ++j) {
    if (damp) s.t1[j] = damped_correction(s.oldt1[j], s.t1[j]);
    s.oldt1[j] = s.t1[j];
  }
  // The grey restart keeps the column masses, so the shift is not
  // integrated for it: with temperatures far off, that integration may
  // find no hydrostatic structure at all.
  const bool grey = grey_restart_due();
  depth_array drhox{};
  if (!grey) {
    depth_array tplus;
    for (int j = 0; j < n; ++j) tplus[j] = temp.t[j] + s.t1[j];
    drhox = column_mass_shift(tplus);
  }
  for (int j = 0; j < n; ++j) temp.t[j] = temp.t[j] + s.t1[j];

  bool replaced = false;
  if (conv.ifconv == 1) {
    if (far_from_constancy_convective()) {
      const ConvRecord& cv = computed_convection();
      replaced = rebuild_along_gradient(temp.t, rhox.rhox, state.ptotal,
                                        teff.grav, flux.flxrad, cv.dltdlp,
                                        cv.grdadb, cv.flxcnv, n);
    }
  } else if (grey) {
    for (int j = 0; j < n; ++j) {
      temp.t[j] = grey_temperature(teff.teff, abross.tauros[j]);
    }
    replaced = true;
  }
  derive_temperature_arrays();
  if (!replaced) {
    for (int j = 0; j < n; ++j) rhox.rhox[j] = rhox.rhox[j] + drhox[j];
  }
}

}  // namespace

void tcorr(std::int32_t mode, double rcowt) {
  switch (integration_mode(mode)) {
    case IntegrationMode::clear:
      clear_sums();
      return;
    case IntegrationMode::add:
      add_frequency(rcowt);
      return;
    case IntegrationMode::finish: {
      const Correction c = form_correction();
      if (print_level() != 0) print_correction(c);
      apply_correction();
      return;
    }
  }
}

}  // namespace varnel7v
