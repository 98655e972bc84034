/*
 * Writes the listing and punch output of one model iteration through a sequence of putout(mode)
 * calls. Mode 2 starts a frequency point, 3 adds one transfer solution (an opacity step) to it, 4
 * finishes the point, 5 finishes the iteration, and any other mode starts an iteration.
 * putout_cache carries the point's flux and intensity sums, weighted by put.put, from call to
 * call, so each point needs its calls in that order. The plan entry ifprnt sets how much is
 * listed, and ifpnch sets whether the spectrum and the model deck are punched.
 */
#include "varnel7v/iteration/putout.h"

#include <array>
#include <cmath>
#include <span>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/punch.h"
#include "varnel7v/numerics/w.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/height.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/put.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

using common::Layout;
using common::write_text;

// The plan's entry for the iteration in progress (0 outside 1..15).
std::int32_t plan_level(const std::array<std::int32_t, max_iterations>& plan) {
  const std::int32_t i = iter.iter;
  // Entry i of a plan is the setting for iteration i: iter.iter = 3 reads plan[2]. An iteration
  // outside the plan gives 0, which turns that output off.
  return i >= 1 && i <= max_iterations ? plan[i - 1] : 0;
}

// The smallest flux the listing shows: the flux and step lines raise a
// flux that is not positive to it before they take its logarithm.
constexpr double least_listed_flux = 1e-30;

double listed_flux(double flux) {
  // A flux of 0 or below is listed as 1e-30, so its logarithm is -30 and its magnitude 75 instead
  // of a NaN or an infinity.
  return flux <= 0.0 ? least_listed_flux : flux;
}

// A flux over the continuum of its point.  Where the continuum is 0 the
// lines have nothing to take from it: the residual is 1, as at a point
// without opacity steps, whose flux is its own continuum.
double residual(double flux, double contin) {
  return contin == 0.0 ? 1.0 : flux / contin;
}

// Where the point's transfer solution first passes optical depth 1, and
// log10 of its optical depth at the bottom.
void locate_tau_one(PutoutCache& c) {
  const int nrhox = rhox.nrhox;
  // jtau1 is 1-based, and nrhox + 1 means depth 1 is never passed within the model. With taunu
  // 0.2, 0.8, 1.5 it is 3.
  c.jtau1 = nrhox + 1;
  for (int j = 0; j < nrhox; ++j) {
    if (taushj.taunu[j] > 1.0) {
      c.jtau1 = j + 1;
      break;
    }
  }
  // With no depths, tauend is 0 and no element is read.
  c.tauend = nrhox > 0 ? std::log10(taushj.taunu[nrhox - 1]) : 0.0;
}

void write_flux_heading() {
  static const Layout h1{
      R"("1",/,/,/,/,/,10X,"WAVE",7X,"HLAMBDA",7X,"LOG H",7X,"MAG",10X,)"
      R"("FREQUENCY",8X,"HNU",10X,"LOG H",7X,"MAG",10X,"TAUONE"," TAUNU")"};
  write_text(listing_unit, h1);
}

void write_intensity_heading() {
  static const Layout h2{
      R"("1",/,/,/,/,/,10X,"WAVE",5X,"FREQUENCY",3X,"TAUONE TAUNU",)"
      R"(5("   MU  INTENSITY "))"};
  write_text(listing_unit, h2);
}

// The twenty partial opacities of every depth, log10 where positive.
void write_opacity_table() {
  static const Layout row{"I4,2X,20F6.2,1X,I3"};
  common::write_text_record(
      listing_unit,
      "1       AHYD  AH2P AHMIN  SIGH  AHE1 AHE2 AHEMIN SIGHE ACOOL ALUKE "
      "AHOT SIGEL SIGH2 AHLINEALINESSIGLINAXLINE SIGXLAXCONT  SIGX");
  for (int j = 0; j < rhox.nrhox; ++j) {
    const std::array<double, 20> partial = {
        bhyd.ahyd[j],  bhyd.ah2p[j],   bhyd.ahmin[j], bhyd.sigh[j],
        bhe.ahe1[j],   bhe.ahe2[j],    bhe.ahemin[j], bhe.sighe[j],
        ops.acool[j],  ops.aluke[j],   ops.ahot[j],   ops.sigel[j],
        bhyd.sigh2[j], bhyd.ahline[j], ops.alines[j], ops.siglin[j],
        ops.axline[j], ops.sigxl[j],   ops.axcont[j], ops.sigx[j]};
    std::array<double, 20> ablog{};
    for (std::size_t i = 0; i < partial.size(); ++i) {
      // A partial opacity of 0 or below has no logarithm and lists as 0.00, the same as an opacity
      // of exactly 1.
      ablog[i] = partial[i] > 0.0 ? std::log10(partial[i]) : 0.0;
    }
    write_text(listing_unit, row, j + 1, ablog, j + 1);
  }
}

void write_transfer_table(double wave) {
  static const Layout heading{
      R"("1",/,/,6X,"WAVELENGTH",F9.3,3X,"FREQUENCY",1P,E13.6,/,/,12X,)"
      R"("RHOX",7X,"TAUNU",6X,"ABTOT",5X,"ALPHA",8X,"BNU",8X,"SNU",8X,)"
      R"("JNU",7X,"JMINS",7X,"HNU")"};
  static const Layout row{"6X,I2,1P,9E11.3"};
  write_text(listing_unit, heading, wave, freq.freq);
  for (int j = 0; j < rhox.nrhox; ++j) {
    write_text(listing_unit, row, j + 1, rhox.rhox[j], taushj.taunu[j],
               abtot.abtot[j], abtot.alpha[j], freq.bnu[j], taushj.snu[j],
               taushj.jnu[j], taushj.jmins[j], taushj.hnu[j]);
  }
}

void start_iteration(std::int32_t p) {
  if (p == 0) return;
  PutoutCache& c = putout_cache;
  // ifhead 0 makes the first point line of the iteration write its page heading. nu starts one
  // below nulo so that the first start_point brings it to nulo. Neither is reset at print level 0.
  c.ifhead = 0;
  c.nu = freset.nulo - 1;
  if (plan_level(iter.ifpnch) >= 2) punch_spectrum_heading();
}

void start_point() {
  PutoutCache& c = putout_cache;
  c.hsurf = 0.0;
  // The wavelength in nm is c_light_nm / frequency.
  c.wave = constants::c_light_nm / freq.freq;
  c.nu = c.nu + 1;
  for (int mu = 0; mu < mus.nmu; ++mu) c.surfin[mu] = 0.0;
  c.n = 0;
  // At the start of a point, put.put is taken as its continuum; add_solution reads put.put again
  // as each step's weight.
  c.contin = put.put;
}

void add_solution(std::int32_t p) {
  static const Layout step_line{
      "61X,F10.8,1P,E13.4,0P,F12.5,F10.3,F9.5,I6,F6.2"};
  PutoutCache& c = putout_cache;
  // hsurf ends as the weighted sum of hnu[0] over the point's steps: two steps of weight 0.5 with
  // fluxes 2e-5 and 4e-5 give 3e-5.
  c.n = c.n + 1;
  c.nsteps = put.iput;
  c.stepwt = put.put;
  c.hsurf = c.hsurf + taushj.hnu[0] * c.stepwt;
  for (int mu = 0; mu < mus.nmu; ++mu) {
    c.surfin[mu] = c.surfin[mu] + mus.surfi[mu] * c.stepwt;
  }
  // The sums are built before the print level is consulted, so they do not depend on it.
  if (p == 0) return;
  // Only a point of several steps lists step lines, and only at level 2 and above. At level 1 the
  // heading may still be written.
  if (c.nsteps != 1) {
    if (c.ifhead == 0) {
      write_flux_heading();
      c.ifhead = 1;
    }
    // Carriage control "0" double-spaces before a point's first step line.
    if (c.n == 1 && p > 1) common::write_text_record(listing_unit, "0");
    c.resid = residual(taushj.hnu[0], c.contin);
    const double hnu = listed_flux(taushj.hnu[0]);
    const double hnulg = std::log10(hnu);
    const double hnumg = -2.5 * hnulg;
    locate_tau_one(c);
    if (p > 1) {
      write_text(listing_unit, step_line, c.stepwt, hnu, hnulg, hnumg, c.resid,
                 c.jtau1, c.tauend);
    }
  }
  // The opacity table (level 4) or the transfer table (level 3) follows every step, including the
  // one step of a single-step point.
  if (p == 4) {
    write_opacity_table();
  } else if (p == 3) {
    write_transfer_table(c.wave);
  }
}

void finish_point(std::int32_t p) {
  static const Layout flux_line{
      "I5,F11.3,1P,E13.4,0P,F12.5,F10.3,1P,E20.6,E13.4,0P,F12.5,F10.3,F9.5,"
      "I6,F6.2,I5"};
  static const Layout intensity_line{
      "I5,F10.3,1P,E15.6,I5,0P,F6.2,5(0P,F6.3,1P,E11.3),/,"
      "41X,5(0P,F6.3,1P,E11.3),/,41X,5(0P,F6.3,1P,E11.3),/,"
      "41X,5(0P,F6.3,1P,E11.3)"};
  // Levels 0 and 1 end a point with no listed line and no punched spectrum.
  if (p <= 1) return;
  PutoutCache& c = putout_cache;
  // A point without opacity steps is its own continuum: its residual is 1,
  // also where its flux is 0.
  if (c.nsteps == 1) {
    // The continuum is set to the flux itself, so the punched continuum matches it.
    c.contin = c.hsurf;
    c.resid = 1.0;
  } else {
    c.resid = residual(c.hsurf, c.contin);
  }
  locate_tau_one(c);
  // After several steps, taunu holds only the last step's solution, so the tau-1 depth and end
  // depth show as 0.
  if (c.nsteps > 1) {
    c.jtau1 = 0;
    c.tauend = 0.0;
  }
  if (if_.ifsurf <= 1) {
    if (c.ifhead == 0) {
      write_flux_heading();
      c.ifhead = 1;
    }
    // In the flux branch hsurf is replaced by its listed floor, so a point with no positive flux
    // also punches 1e-30.
    c.hsurf = listed_flux(c.hsurf);
    // H_lambda = H_nu * nu / lambda. With nu = 6e14 Hz and wave = 500 nm, hlam = hsurf * 1.2e12.
    const double hlam = c.hsurf * freq.freq / c.wave;
    const double hnulg = std::log10(c.hsurf);
    const double hlamlg = std::log10(hlam);
    const double hlammg = -2.5 * hlamlg;
    const double hnumg = -2.5 * hnulg;
    common::write_text_record(listing_unit, " ");
    write_text(listing_unit, flux_line, c.nu, c.wave, hlam, hlamlg, hlammg,
               freq.freq, c.hsurf, hnulg, hnumg, c.resid, c.jtau1, c.tauend,
               c.nu);
  } else if (if_.ifsurf == 2) {
    if (c.ifhead == 0) {
      write_intensity_heading();
      c.ifhead = 1;
    }
    // Angles and intensities are interleaved as (mu, I) pairs for the repeated 5(F6.3,E11.3)
    // groups. Only 2*nmu entries are passed, so the write stops after the last angle.
    std::array<double, 2 * max_mu> pairs{};
    const int nmu = mus.nmu;
    for (int mu = 0; mu < nmu; ++mu) {
      pairs[2 * mu] = mus.angle[mu];
      pairs[2 * mu + 1] = c.surfin[mu];
    }
    write_text(listing_unit, intensity_line, c.nu, c.wave, freq.freq, c.jtau1,
               c.tauend,
               std::span<const double>(pairs).first(
                   static_cast<std::size_t>(2 * nmu)));
  }
  // The spectrum is punched only at punch level 2 or above, after the listing line.
  if (plan_level(iter.ifpnch) >= 2) {
    punch_spectrum_point(c.nu, c.wave, c.hsurf, c.contin, c.resid,
                         std::span<const double>(c.surfin).first(
                             static_cast<std::size_t>(mus.nmu)));
  }
}

void write_convection_table() {
  static const Layout heading{
      R"("1",/,/,/,/,/,"       RHOX       PTOTAL     PTURB      GRDADB     )"
      R"(DLTDLP     VELSND     DLRDLT     HEATCP     HSCALE     VCONV      )"
      R"(FLXCNV         ")"};
  static const Layout row{"I3,1P,11E11.3"};
  static const Layout flux_line{R"("0",108X,"FLUX",1P,E12.4)"};
  write_text(listing_unit, heading);
  for (int j = 0; j < rhox.nrhox; ++j) {
    write_text(listing_unit, row, j + 1, rhox.rhox[j], state.ptotal[j],
               turbpr.pturb[j], conv.grdadb[j], conv.dltdlp[j], conv.velsnd[j],
               conv.dlrdlt[j], conv.heatcp[j], conv.hscale[j], conv.vconv[j],
               conv.flxcnv[j]);
  }
  write_text(listing_unit, flux_line, flux.flux);
}

void write_population_table() {
  static const Layout heading{
      R"("1",/,/,/,/,/,"      XNATOM      EDENS      PRADK     XNFPH1     )"
      R"(XNFPH2     XNFPHE1    XNFPHE2    XNFPHE3     VTURB               )"
      R"(                 ")"};
  static const Layout row{"I3,1P,9E11.3"};
  write_text(listing_unit, heading);
  for (int j = 0; j < rhox.nrhox; ++j) {
    write_text(listing_unit, row, j + 1, state.xnatom[j], pzero.edens[j],
               pzero.pradk[j], bhyd.xnfph[0][j], bhyd.xnfph[1][j],
               bhe.xnfphe[0][j], bhe.xnfphe[1][j], bhe.xnfphe[2][j],
               turbpr.vturb[j]);
  }
  // The single value pradk0 goes to w as a one-element span.
  w("PRADK0", std::span<const double>(&pzero.pradk0, 1), 1);
}

void write_model_table() {
  static const Layout heading{
      R"("1",/,/,/,/,/,/," TEFF",F8.0,"   LOG G",F7.3,10X,74A1,2X,)"
      R"("ITERATION",I3)"};
  static const Layout columns{
      R"("0                                   ELECTRON             ROSSELAND)"
      R"(    HEIGHT   ROSSELAND   FRACTION  RADIATIVE         PER CENT FLUX",)"
      R"(/,"       RHOX      TEMP    PRESSURE    NUMBER    DENSITY      MEAN)"
      R"(       (KM)      DEPTH    CONV FLUX  ACCELERATION      ERROR   DERIV")"};
  static const Layout row{"I3,1P,E10.3,0P,F9.1,1P,8E11.3,0P,F14.3,F8.3"};
  write_text(listing_unit, heading, teff.teff, teff.glog,
             std::span<const text_cell>(junk.title), iter.iter);
  // The convective flux becomes the fraction of the flux it carries.
  for (int j = 0; j < rhox.nrhox; ++j) {
    // Without a flux correction (ifcorr 0), the radiative flux is the total minus the convective
    // flux. flxcnv is then overwritten with the fraction, so any later reader gets the fraction,
    // not the flux.
    if (if_.ifcorr == 0) flux.flxrad[j] = flux.flux - conv.flxcnv[j];
    conv.flxcnv[j] = convective_fraction(conv.flxcnv[j], flux.flxrad[j]);
  }
  write_text(listing_unit, columns);
  for (int j = 0; j < rhox.nrhox; ++j) {
    write_text(listing_unit, row, j + 1, rhox.rhox[j], temp.t[j], state.p[j],
               state.xne[j], state.rho[j], abross.abross[j], height.height[j],
               abross.tauros[j], conv.flxcnv[j], rad.accrad[j], flux.flxerr[j],
               flux.flxdrv[j]);
  }
}

void finish_iteration(std::int32_t p) {
  if (p != 0) {
    if (p != 1) {
      // The convection table must come before write_model_table, which turns flxcnv into a
      // fraction in place.
      write_convection_table();
      write_population_table();
    }
    write_model_table();
  }
  // The model deck is punched at any nonzero punch level, even when print level 0 lists nothing.
  if (plan_level(iter.ifpnch) != 0) punch_model_deck();
}

}  // namespace

void putout(std::int32_t mode) {
  // The print level is read on every call from the current iteration's plan entry.
  const std::int32_t p = plan_level(iter.ifprnt);
  switch (mode) {
    case 2:
      start_point();
      break;
    case 3:
      add_solution(p);
      break;
    case 4:
      finish_point(p);
      break;
    case 5:
      finish_iteration(p);
      break;
    default:
      start_iteration(p);
      break;
  }
}

}  // namespace varnel7v
