/*
 * Computes, depth by depth, the convective state of the model into record conv: the temperature
 * gradient, specific heat, sound speed, density derivative, adiabatic gradient, scale height, and
 * the mixing-length velocity and flux. At each depth a four-unknown equilibrium of hydrogen,
 * helium and H2 is solved by Newton's method at four states (T and P each moved by ±0.1 percent),
 * and energy and density are differentiated across them. Each state's solution starts the next
 * state and the next depth. convec records the temp.itemp it ran for, and computed_convection
 * returns conv only while that still matches.
 */
#include "varnel7v/iteration/convec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/powers.h"
#include "common/units.h"
#include "varnel7v/numerics/deriv.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

// This routine's own Boltzmann constant (erg/K); the rest of the library
// uses constants::k_boltzmann.
constexpr double k_convec = 1.3804e-16;
// (2 pi m_e k / h^2)^(3/2) (cm-3 K-3/2): the Saha factor per T^(3/2).
constexpr double saha_factor = 2.4148e15;
// Ionization energies (eV): H, He, and He to He++ in all; H2 dissociation.
constexpr double chi_h = 13.595;
constexpr double chi_he = 24.58;
constexpr double chi_he_both = 78.983;
// Exponents of the helium Boltzmann factors are held at -150.
constexpr double exponent_limit = 150.0;
// 8 sigma held to binary32 precision (erg cm-2 s-1 K-4).
constexpr double eight_sigma = 0.00045357600902207196;

// Newton stops once the four relative corrections together sum to less than this.
constexpr double converged_error = 1e-5;
constexpr int max_newton_steps = 100;
constexpr int max_series_terms = 200;

// The constants of one state.
struct StateConstants {
  // tkn is kT in erg, tkevn kT in eV, xntot = P/kT the particle density; ceqh2, ceqhh, ceqhe2 and
  // ceqhe3 give ionized H times ne over H, H2 over H squared, He+ times ne over He, and He++ times
  // ne squared over He.
  double tkn, tkevn, xntot, ceqh2, ceqhh, ceqhe2, ceqhe3;
};

StateConstants state_constants(double tn, double p) {
  StateConstants c;
  c.tkn = k_convec * tn;
  c.tkevn = constants::k_boltzmann_ev * tn;
  c.xntot = p / c.tkn;
  const double ct32 = saha_factor * tn * std::sqrt(tn);
  c.ceqh2 = ct32 * std::exp(-chi_h / c.tkevn);
  c.ceqhh = 0.0;
  // H2 is counted only below 10000 K; above it ceqhh stays 0 and no molecules form.
  if (tn < 10000.0) {
    c.ceqhh = std::exp(
        4.477 / c.tkevn - 46.628 +
        (((8.1424e-11 - 5.0501e-15 * tn) * tn - 5.0239e-7) * tn + 0.0018031) *
            tn -
        1.5 * std::log(tn));
  }
  // The exponents are held at 150, so at low temperature ceqhe2 and ceqhe3 fall no lower than
  // those at that exponent.
  c.ceqhe2 = 4.0 * ct32 * std::exp(-std::min(chi_he / c.tkevn, exponent_limit));
  c.ceqhe3 = 4.0 * common::ipow(ct32, 2) *
             std::exp(-std::min(chi_he_both / c.tkevn, exponent_limit));
  return c;
}

// The ions and molecules that follow from the four unknowns.
struct Derived {
  // Ionized hydrogen, H2, He+ and He++ per cm3, all in terms of xnh1, xnhe1 and xnel.
  double xnh2, xnhh, xnhe2, xnhe3;
};

Derived derived(const HydrogenHeliumDensities& x, const StateConstants& c) {
  return {x.xnh1 * c.ceqh2 / x.xnel, common::ipow(x.xnh1, 2) * c.ceqhh,
          x.xnhe1 * c.ceqhe2 / x.xnel,
          x.xnhe1 * c.ceqhe3 / common::ipow(x.xnel, 2)};
}

// One Newton correction: solves deq x = eq by elimination along the zeros
// of the matrix (hydrogen balance, helium balance, charge, particles;
// columns xnh1, xnhe1, xnat, xnel).
std::array<double, 4> newton_correction(const HydrogenHeliumDensities& x,
                                        const Derived& d, double xh, double xhe,
                                        double xntot) {
  const double xnh1 = x.xnh1, xnhe1 = x.xnhe1, xnat = x.xnat, xnel = x.xnel;
  // Residuals: hydrogen nuclei (H + H+ + 2 H2) against xh of all nuclei, helium nuclei against
  // xhe, electrons against the charge of the ions, and all particles against P/kT.
  const double eq1 = xnh1 + d.xnh2 + 2.0 * d.xnhh - xh * xnat;
  const double eq2 = xnhe1 + d.xnhe2 + d.xnhe3 - xhe * xnat;
  const double eq3 = d.xnh2 + d.xnhe2 + 2.0 * d.xnhe3 - xnel;
  const double eq4 =
      xnh1 + d.xnh2 + d.xnhh + xnhe1 + d.xnhe2 + d.xnhe3 + xnel - xntot;

  // Plain partial derivatives; the entries left out are zero, because eq1 has no xnhe1, eq2 no
  // xnh1, and eq3 and eq4 no xnat.
  const double deq11 = (xnh1 + d.xnh2 + 4.0 * d.xnhh) / xnh1;
  const double deq13 = -xh;
  const double deq14 = -d.xnh2 / xnel;
  const double deq22 = (xnhe1 + d.xnhe2 + d.xnhe3) / xnhe1;
  const double deq23 = -xhe;
  const double deq24 = (-d.xnhe2 - 2.0 * d.xnhe3) / xnel;
  const double deq31 = d.xnh2 / xnh1;
  const double deq32 = (d.xnhe2 + d.xnhe3) / xnhe1;
  const double deq34 = (-d.xnh2 - d.xnhe2 - 4.0 * d.xnhe3 - xnel) / xnel;
  const double deq41 = (xnh1 + d.xnh2 + 2.0 * d.xnhh) / xnh1;
  const double deq42 = (xnhe1 + d.xnhe2 + d.xnhe3) / xnhe1;
  const double deq44 = (-d.xnh2 - d.xnhe2 - 2.0 * d.xnhe3 + xnel) / xnel;

  // Rows 1 and 2 are divided by their diagonal and rows 3 and 4 by their xnh1 coefficient; row 1
  // plus q3231 (or q4241) times row 2, less row 3 (or 4), removes xnh1 and xnhe1, leaving x3 +
  // qqqq x4 = eqqq twice.
  const double q1311 = deq13 / deq11, q1411 = deq14 / deq11, e111 = eq1 / deq11;
  const double q2322 = deq23 / deq22, q2422 = deq24 / deq22, e222 = eq2 / deq22;
  const double q3431 = deq34 / deq31, q3231 = deq32 / deq31, e331 = eq3 / deq31;
  const double q4441 = deq44 / deq41, q4241 = deq42 / deq41, e441 = eq4 / deq41;
  const double qqq3 = q1311 + q2322 * q3231;
  const double qqq4 = q1311 + q2322 * q4241;
  const double qqqq3 = (q1411 + q2422 * q3231 - q3431) / qqq3;
  const double eqqq3 = (e111 + e222 * q3231 - e331) / qqq3;
  const double qqqq4 = (q1411 + q2422 * q4241 - q4441) / qqq4;
  const double eqqq4 = (e111 + e222 * q4241 - e441) / qqq4;
  // The two reduced equations differ only in x4, which gives it; x3, x2 and x1 then follow by back
  // substitution.
  const double x4 = (eqqq4 - eqqq3) / (qqqq4 - qqqq3);
  const double x3 = eqqq3 - qqqq3 * x4;
  const double x2 = e222 - q2422 * x4 - q2322 * x3;
  const double x1 = e111 - q1411 * x4 - q1311 * x3;
  // The corrections are subtracted by the caller, as in x − J⁻¹ f.
  return {x1, x2, x3, x4};
}

EquilibriumSolution solve_state(const StateConstants& c, double xh, double xhe,
                                const HydrogenHeliumDensities& start) {
  EquilibriumSolution s{start, EquilibriumOutcome::not_converged, 0};
  HydrogenHeliumDensities& x = s.densities;
  while (s.steps < max_newton_steps) {
    ++s.steps;
    const std::array<double, 4> dx =
        newton_correction(x, derived(x, c), xh, xhe, c.xntot);
    // The error is formed from the densities before this update, while the returned densities
    // already include the last correction.
    const double error = std::fabs(dx[0] / x.xnh1) +
                         std::fabs(dx[1] / x.xnhe1) +
                         std::fabs(dx[2] / x.xnat) + std::fabs(dx[3] / x.xnel);
    x.xnh1 -= dx[0];
    x.xnhe1 -= dx[1];
    x.xnat -= dx[2];
    x.xnel -= dx[3];
    // NaN compares false with the limit, so without this test a NaN would run all the remaining
    // steps.
    if (std::isnan(error)) {
      s.outcome = EquilibriumOutcome::not_a_number;
      return s;
    }
    if (error < converged_error) {
      s.outcome = EquilibriumOutcome::converged;
      return s;
    }
  }
  return s;
}

// saha_neutral_densities for the constants of a state.  The hydrogen
// root of the quadratic is taken in the form that does not cancel (it is
// xh xnat / (1 + ceqh2 / xnel) when there is no H2).
HydrogenHeliumDensities saha_start(const StateConstants& c, double xh,
                                   double xhe,
                                   const HydrogenHeliumDensities& start) {
  HydrogenHeliumDensities x = start;
  // For N = xh xnat, xnh1 solves 2 ceqhh xnh1² + b xnh1 − N = 0; with ceqhh = 0 and b = 2 this
  // gives N/2.
  const double b = 1.0 + c.ceqh2 / start.xnel;
  const double nuclei_h = xh * start.xnat;
  x.xnh1 = 2.0 * nuclei_h /
           (b + std::sqrt(b * b + 8.0 * c.ceqhh * nuclei_h));
  // Helium is split by the ion ratios at the electron density of start; xnat and xnel keep their
  // start values.
  x.xnhe1 = xhe * start.xnat /
            (1.0 + c.ceqhe2 / start.xnel +
             c.ceqhe3 / common::ipow(start.xnel, 2));
  return x;
}

// Newton's method from `start`, and when that fails, once more from the
// neutral densities of the state's ratios.
EquilibriumSolution solve_state_or_retry(const StateConstants& c, double xh,
                                         double xhe,
                                         const HydrogenHeliumDensities& start) {
  const EquilibriumSolution first = solve_state(c, xh, xhe, start);
  if (first.outcome == EquilibriumOutcome::converged) return first;
  EquilibriumSolution again =
      solve_state(c, xh, xhe, saha_start(c, xh, xhe, start));
  // steps counts both attempts, so at most 200.
  again.steps += first.steps;
  return again;
}

}  // namespace

EquilibriumSolution solve_hydrogen_helium(
    double tn, double p, double xh, double xhe,
    const HydrogenHeliumDensities& start) {
  return solve_state_or_retry(state_constants(tn, p), xh, xhe, start);
}

HydrogenHeliumDensities saha_neutral_densities(
    double tn, double xh, double xhe, const HydrogenHeliumDensities& start) {
  // The ratios do not depend on the pressure.
  return saha_start(state_constants(tn, 0.0), xh, xhe, start);
}

ThermodynamicsSolution depth_thermodynamics(
    const DepthGas& gas, const HydrogenHeliumDensities& start) {
  ThermodynamicsSolution out;
  out.last = start;
  // dilut = 1 − e^−tau weights the radiation terms: about 0.01 at tau 0.01, near 1 at depth.
  const double dilut = 1.0 - std::exp(-gas.tauros);
  // Temperature moved at fixed pressure in the first two states, pressure at fixed temperature in
  // the last two; differences over a 0.002 relative step give the factor 500 below.
  const std::array<double, 4> tnew = {1.001 * gas.t, 0.999 * gas.t, gas.t,
                                      gas.t};
  const std::array<double, 4> pnew = {gas.p, gas.p, 1.001 * gas.p,
                                      0.999 * gas.p};
  std::array<double, 4> rhon{}, energy{};
  for (int i = 0; i < 4; ++i) {
    const double tn = tnew[i];
    const StateConstants c = state_constants(tn, pnew[i]);
    const EquilibriumSolution s =
        solve_state_or_retry(c, gas.xh, gas.xhe, out.last);
    // last keeps the densities even when this state fails, and starts the next state or the next
    // depth.
    out.last = s.densities;
    if (s.outcome != EquilibriumOutcome::converged) {
      out.outcome = s.outcome;
      return out;
    }
    const HydrogenHeliumDensities& x = s.densities;
    const Derived d = derived(x, c);
    // The H2 energy per molecule over kT: binding and internal excitation
    // (the fit's coefficients are binary32 values).
    const double ehh =
        -4.476 / c.tkevn +
        (((-2.0200399174024296e-14 * tn + 2.4427199152299295e-10) * tn -
          1.0147799685000791e-06) *
             tn +
         0.00180309999268502) *
            tn;
    rhon[i] = x.xnat * gas.wtmole * constants::amu;
    // (tn/T)^4 − 1 scales the radiation energy: about 0.004 for 1.001 T and 0 for the pressure
    // states.
    const double dedens = common::ipow(tn / gas.t, 4) - 1.0;
    // Energy per gram: 3/2 kT per particle, the ionization energies of H+, He+ and He++ and the H2
    // energy counted in kT, and the radiation energy 3 pradk.
    energy[i] =
        ((1.5 * c.xntot + chi_h / c.tkevn * d.xnh2 + ehh * d.xnhh +
          chi_he / c.tkevn * d.xnhe2 + chi_he_both / c.tkevn * d.xnhe3) *
             c.tkn +
         3.0 * gas.pradk * (dedens * dilut + 1.0)) /
        rhon[i];
  }
  // Central difference: dedt = (E(1.001 T) − E(0.999 T)) / (0.002 T).
  const double dedt = (energy[0] - energy[1]) / gas.t * 500.0;
  const double drdt = (rhon[0] - rhon[1]) / gas.t * 500.0;
  const double dedpg = (energy[2] - energy[3]) / gas.p * 500.0;
  const double drdpg = (rhon[2] - rhon[3]) / gas.p * 500.0;
  const double dpdpg = 1.0;
  // Total pressure follows the gas pressure one to one, and the temperature only through the
  // radiation pressure, 4 prad/T times dilut.
  const double dpdt = 4.0 * gas.prad / gas.t * dilut;

  Thermodynamics& v = out.values;
  // heatcv holds density fixed and heatcp the total pressure, each found by eliminating the other
  // variable through its derivatives.
  v.heatcv = dedt - dedpg * drdt / drdpg;
  v.heatcp =
      dedt - dedpg * dpdt / dpdpg -
      gas.ptotal / common::ipow(gas.rho, 2) * (drdt - drdpg * dpdt / dpdpg);
  // The square root of the heat-capacity ratio times dP/drho at fixed temperature.
  v.velsnd = std::sqrt(v.heatcp / v.heatcv * dpdpg / drdpg);
  v.dlrdlt = gas.t / gas.rho * (drdt - drdpg * dpdt / dpdpg);
  // The adiabatic d ln T / d ln P: −P/(rho T) times dlrdlt over heatcp.
  v.grdadb = -gas.ptotal / gas.rho / gas.t * v.dlrdlt / v.heatcp;
  v.hscale = gas.ptotal / gas.rho / gas.grav;
  return out;
}

MixingLengthScales mixing_length_scales(double ptotal, double rho,
                                        double dlrdlt, double heatcp, double t,
                                        double abross, double hscale,
                                        double mixlth) {
  MixingLengthScales s;
  s.vco = 0.5 * mixlth * std::sqrt(-0.5 * ptotal / rho * dlrdlt);
  s.fluxco = 0.5 * rho * heatcp * t * mixlth / constants::four_pi;
  // dbase falls as convection grows more efficient against radiative loss; its square over two is
  // d in mixing_length_transport.
  s.dbase = eight_sigma * common::ipow(t, 4) / (abross * hscale * rho) /
            (s.fluxco * constants::four_pi) / s.vco;
  return s;
}

double efficiency_root(double x) {
  // Below 0.5 the series of the same root, 1/2 + x/8 + x²/16 + …, avoids the cancellation in 1 −
  // sqrt(1 − x); at x = 0.1 both give about 0.5132.
  if (x >= 0.5) return (1.0 - std::sqrt(1.0 - x)) / x;
  // A NaN is handed back so that the caller can test it.
  if (std::isnan(x)) return x;
  double delta = 0.5, term = 0.5, up = -1.0, down = 2.0;
  for (int k = 0; k < max_series_terms; ++k) {
    up += 2.0;
    down += 2.0;
    term = up / down * x * term;
    delta += term;
    if (term <= 1e-6) break;
  }
  return delta;
}

ConvectiveTransport mixing_length_transport(const MixingLengthInput& in) {
  ConvectiveTransport out;
  // A zero mixing length or a gradient below the adiabatic one leaves velocity and flux at zero.
  if (in.mixlth == 0.0) return out;
  const double del = in.dltdlp - in.grdadb;
  if (del < 0.0) return out;
  const MixingLengthScales s =
      mixing_length_scales(in.ptotal, in.rho, in.dlrdlt, in.heatcp, in.t,
                           in.abross, in.hscale, in.mixlth);
  // ddd is the square of del/(d + del), at most 1 for d ≥ 0.
  const double d = common::ipow(s.dbase, 2) * 0.5;
  const double ddd = common::ipow(del / (d + del), 2);
  double delta = efficiency_root(ddd);
  if (std::isnan(delta)) return out;
  // delta becomes the part of the excess gradient that drives convection; velocity goes as its
  // square root and flux as its three-halves power.
  delta = delta * common::ipow(del, 2) / (d + del);
  out.vconv = s.vco * std::sqrt(delta);
  out.flxcnv = s.fluxco * out.vconv * delta;
  return out;
}

bool convection_current() {
  // Current only when convec has run for the temperature structure now in temp, as counted by
  // itemp.
  return convec_cache.ran && convec_cache.itemp == temp.itemp;
}

const ConvRecord& computed_convection() {
  static const ConvRecord none{};
  return convection_current() ? conv : none;
}

namespace {

// A start value that is no positive number would divide 0 by 0 in the
// first correction (a mixture without hydrogen or helium); it starts
// instead at a small fraction of all particles.
double floored_start(double value, double xntot) {
  return value > 0.0 ? value : 1e-10 * xntot;
}

[[noreturn]] void equilibrium_failed(int depth, EquilibriumOutcome outcome) {
  const std::string how = outcome == EquilibriumOutcome::not_a_number
                              ? "NO NUMBER"
                              : "NO CONVERGENCE";
  common::write_text_record(
      listing_unit, " CONVECTION: " + how +
                        " IN THE HYDROGEN-HELIUM EQUILIBRIUM AT DEPTH " +
                        std::to_string(depth));
  common::error_stop(
      "convection: hydrogen-helium equilibrium failed at depth " +
      std::to_string(depth) +
      (outcome == EquilibriumOutcome::not_a_number
           ? ": it gives a value that is not a number"
           : ": it does not converge"));
}

}  // namespace

void convec() {
  const int n = rhox.nrhox;
  deriv(rhox.rhox, temp.t, conv.dltdlp, n);
  // Abundances are held at 1e-20 at least, so that each element's target stays positive.
  const double xh = std::max(elem.xabund[0], 1e-20);
  const double xhe = std::max(elem.xabund[1], 1e-20);

  // Particle density at the top depth, used only to size starting values that are not positive.
  const double xntot = state.p[0] / (k_convec * temp.t[0]);
  HydrogenHeliumDensities start{floored_start(bhyd.xnfh[0], xntot),
                                floored_start(bhe.xnfhe[0][0], xntot),
                                floored_start(state.xnatom[0], xntot),
                                floored_start(state.xne[0], xntot)};
  for (int j = 0; j < n; ++j) {
    const DepthGas gas{temp.t[j],
                       state.p[j],
                       state.ptotal[j],
                       state.rho[j],
                       rad.prad[j],
                       pzero.pradk[j],
                       abross.tauros[j],
                       teff.grav,
                       xh,
                       xhe,
                       elem.wtmole};
    const ThermodynamicsSolution s = depth_thermodynamics(gas, start);
    if (s.outcome != EquilibriumOutcome::converged) {
      // The failure names the depth counted from 1.
      equilibrium_failed(j + 1, s.outcome);
    }
    start = s.last;
    // With P = g rhox, (P / T / g) dT/drhox is d ln T / d ln P.
    conv.dltdlp[j] = state.ptotal[j] / temp.t[j] / teff.grav * conv.dltdlp[j];
    conv.heatcp[j] = s.values.heatcp;
    conv.velsnd[j] = s.values.velsnd;
    conv.dlrdlt[j] = s.values.dlrdlt;
    conv.grdadb[j] = s.values.grdadb;
    conv.hscale[j] = s.values.hscale;
    const ConvectiveTransport c = mixing_length_transport(
        {conv.dltdlp[j], conv.grdadb[j], state.ptotal[j], state.rho[j],
         conv.dlrdlt[j], conv.heatcp[j], temp.t[j], abross.abross[j],
         conv.hscale[j], conv.mixlth});
    conv.vconv[j] = c.vconv;
    conv.flxcnv[j] = c.flxcnv;
  }
  // Marks conv as computed for the present temperature structure.
  convec_cache.ran = true;
  convec_cache.itemp = temp.itemp;
}

}  // namespace varnel7v
