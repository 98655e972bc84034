/*
 * Runs the model iteration for each deck: it reads a deck, checks the frequency set and the model,
 * and then iterates. Each iteration recomputes the pressures when ifpres is set, requests
 * populations and clears the integrals. It then solves the transfer at every frequency point,
 * either directly or in opacity-distribution steps, and finishes the integrals in a fixed order.
 * The integrals share a three-mode protocol: mode 1 clears, mode 2 adds one point with weight rco
 * times step weight, and mode 3 finishes. All state passes through the record globals, and a
 * surface-only run (ifsurf > 0) leaves after the frequency loop without finishing any integral.
 */
#include "varnel7v/iteration/varnel7v.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "common/value_text.h"
#include "varnel7v/eos/pops.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/driver_steps.h"
#include "varnel7v/iteration/high.h"
#include "varnel7v/iteration/putout.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/iteration/stateq.h"
#include "varnel7v/iteration/tcorr.h"
#include "varnel7v/iteration/turb.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/numerics/w.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/linop.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bb.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bna.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/choh.h"
#include "varnel7v/records/cont.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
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

using common::number_text;
using common::value_fault;

// The values of a per-depth array at the model's depths.
std::span<double> depths(depth_array& a) {
  // Views the first nrhox entries, so nrhox must lie between 0 and the array's length, as
  // std::span::first requires.
  return std::span<double>(a).first(static_cast<std::size_t>(rhox.nrhox));
}

// The span points at the by-value parameter, so w may use it only during this call.
void dump_value(std::string_view label, double value) {
  w(label, std::span<const double>(&value, 1), 1);
}

// ---- checks ---------------------------------------------------------------

void check_frequency_set() {
  static const common::Layout message{R"(" BAD FREQUENCY POINT",I4)"};
  const SetFault fault = frequency_set_fault(freset);
  if (fault.kind == SetFault::none) return;
  common::write_text(listing_unit, message, fault.nu);
  const std::string point = "frequency point " + std::to_string(fault.nu);
  // Every kind other than index and frequency is reported as a weight that is not finite.
  switch (fault.kind) {
    case SetFault::index:
      common::error_stop(point + " lies outside the set of " +
                         std::to_string(max_frequencies));
    case SetFault::frequency:
      common::error_stop(point + ": " +
                         value_fault("frequency", fault.value, "Hz",
                                     "is not positive and finite"));
    default:
      common::error_stop(point + ": " + value_fault("weight", fault.value, "",
                                                    "is not finite"));
  }
}

// Uses freq.freq, the frequency of the current point, so it names the right value only after
// set_frequency_point has run for nu.
std::string point_text(std::int32_t nu) {
  return "frequency point " + std::to_string(nu) + " (" +
         number_text(freq.freq) + " Hz)";
}

// After the opacities: the transfer divides by the true absorption and
// integrates it into optical depths.
void check_absorption(std::int32_t nu) {
  static const common::Layout none{
      R"(" NO ABSORPTION AT DEPTH",I3," OF FREQUENCY POINT",I4)"};
  static const common::Layout infinite{
      R"(" INFINITE ABSORPTION AT DEPTH",I3," OF FREQUENCY POINT",I4)"};
  const AbsorptionFault fault =
      absorption_fault(depths(optot.acont), depths(optot.aline));
  if (fault.kind == AbsorptionFault::none) return;
  const bool too_large = fault.kind == AbsorptionFault::infinite;
  common::write_text(listing_unit, too_large ? infinite : none, fault.depth,
                     nu);
  common::error_stop(value_fault("absorption", fault.value, "cm2/g",
                                 too_large ? "is not finite"
                                           : "is not positive") +
                     " at depth " + std::to_string(fault.depth) + " of " +
                     point_text(nu) + ": the transfer cannot be solved");
}

// After the transfer: a surface flux or intensity that is no finite number
// must not be listed, punched or integrated.
void check_transfer(std::int32_t nu) {
  static const common::Layout message{
      R"(" NO FINITE SURFACE VALUE AT FREQUENCY POINT",I4)"};
  static const common::Layout message_depth{
      R"(" NO FINITE SURFACE VALUE AT FREQUENCY POINT",I4,)"
      R"(" OPTICAL DEPTH STOPS INCREASING AT DEPTH",I3)"};
  // With ifsurf 2 the surface intensities of all angles are checked, and nmu is clamped to
  // 0..max_mu so a bad count cannot read past surfi; otherwise only the surface flux hnu[0] is
  // checked.
  const std::span<const double> surface =
      if_.ifsurf == 2 ? std::span<const double>(mus.surfi).first(
                            static_cast<std::size_t>(
                                std::clamp(mus.nmu, 0, max_mu)))
                      : std::span<const double>(taushj.hnu).first(1);
  const TransferFault fault = transfer_fault(surface, depths(taushj.taunu));
  if (!fault.found) return;
  // Depth 0 means the optical depth increases everywhere, so the message gives no depth.
  if (fault.depth == 0) {
    common::write_text(listing_unit, message, nu);
  } else {
    common::write_text(listing_unit, message_depth, nu, fault.depth);
  }
  const char* what =
      if_.ifsurf == 2 ? "the surface intensity" : "the surface flux";
  const std::string where =
      fault.depth == 0 ? "the optical depth increases at every depth"
                       : "the optical depth stops increasing at depth " +
                             std::to_string(fault.depth) + ", where it is " +
                             number_text(fault.taunu);
  common::error_stop("the transfer at " + point_text(nu) + ": " +
                     value_fault(what, fault.value, "", "is not finite") +
                     "; " + where);
}

// After the frequency loop, before the temperature correction: a set at
// whose every frequency the model's Planck function lies below the floor
// of the transfer's source function gives fluxes made by the floor, and a
// correction towards the star's flux that runs away.
void check_set_carries_flux(bool carries) {
  static const common::Layout message{
      R"(" NO FREQUENCY OF THE SET CARRIES FLUX")"};
  // The stop applies only when the temperature correction runs; nuhi is held at least nulo so that
  // the message gives an ordered range.
  if (carries || if_.ifcorr != 1) return;
  const std::int32_t nulo = freset.nulo;
  const std::int32_t nuhi = std::max(freset.nuhi, nulo);
  common::write_text(listing_unit, message);
  common::error_stop(
      "no frequency of the set carries flux: at points " +
      std::to_string(nulo) + " to " + std::to_string(nuhi) + " (" +
      number_text(frequency_point(freset, nulo).freq) + " to " +
      number_text(frequency_point(freset, nuhi).freq) +
      " Hz) the Planck function lies below " +
      number_text(source_function_floor) +
      " erg/cm2/s/Hz/sr at every depth, so the temperature correction has "
      "no flux to correct");
}

// Before the model of the deck is iterated, and before an iterated model
// is listed and punched.
void check_model(const std::string& which, const char* consequence) {
  const ModelFault fault = model_fault(depths(temp.t), depths(rhox.rhox));
  if (fault.kind == ModelFault::none) return;
  // J, RHOX and T are dumped before the stop so that the broken depth can be seen in the listing.
  dump_value("J     ", fault.depth);
  w("RHOX  ", rhox.rhox, rhox.nrhox);
  w("T     ", temp.t, rhox.nrhox);
  common::error_stop(
      which + " is broken at depth " + std::to_string(fault.depth) + ": " +
      value_fault(fault.kind == ModelFault::temperature ? "temperature"
                                                        : "column mass",
                  fault.value) +
      "; it is not " + consequence);
}

// ---- one iteration --------------------------------------------------------

void recompute_pressures() {
  // The surface pressure is set before gas_pressures integrates downward from it; a return of 0
  // means every depth succeeded, and otherwise j is the 1-based depth whose gas pressure is not
  // positive, hence p[j - 1].
  pzero.pzero = pzero.pcon + pzero.pradk0 + pzero.pturb0;
  const std::int32_t j = gas_pressures(
      teff.grav, pzero.pzero, pzero.pcon, depths(rhox.rhox), depths(rad.prad),
      depths(turbpr.pturb), depths(state.ptotal), depths(state.p));
  if (j != 0) {
    dump_value("J     ", j);
    w("P     ", state.p, j);
    dump_value("PZERO ", pzero.pzero);
    w("ACCRAD", rad.accrad, rhox.nrhox);
    w("PRAD  ", rad.prad, rhox.nrhox);
    common::error_stop(value_fault("gas pressure", state.p[j - 1], "dyn/cm2",
                                   "is not positive") +
                       " at depth " + std::to_string(j));
  }
  // Mode 1 with code 0.0 writes the single column state.xne after the pressures are renewed.
  pops(0.0, 1, std::span<depth_array>(&state.xne, 1));
}

// These give pops a span of depth columns: the array form supplies one column per ionisation
// stage, the plain form a single column.
template <std::size_t N>
std::span<depth_array> columns(std::array<depth_array, N>& a) {
  return a;
}
std::span<depth_array> columns(depth_array& a) {
  return std::span<depth_array>(&a, 1);
}

// The populations the opacities need, in the order of the requests (mode
// 11: number density over partition function, mode 12: number density,
// stages 1 to charge + 1 side by side).
void request_populations() {
  // Captureless lambdas convert to function pointers, so the tables can be static while each
  // target is resolved at the moment of the call.
  struct request {
    double code;
    std::int32_t mode;
    std::span<depth_array> (*target)();
  };
  static const std::array<request, 13> atoms = {{
      {1.0, 12, [] { return columns(bhyd.xnfh); }},
      {2.01, 12, [] { return columns(bhe.xnfhe); }},
      {1.01, 11, [] { return columns(bhyd.xnfph); }},
      {2.02, 11, [] { return columns(bhe.xnfphe); }},
      {5.0, 11, [] { return columns(bb.xnfpb); }},
      {6.01, 11, [] { return columns(bc.xnfpc); }},
      {8.0, 11, [] { return columns(bo.xnfpo); }},
      {11.0, 11, [] { return columns(bna.xnfpna); }},
      {12.01, 11, [] { return columns(bmg.xnfpmg); }},
      {13.01, 11, [] { return columns(bal.xnfpal); }},
      {14.01, 11, [] { return columns(bsi.xnfpsi); }},
      {20.01, 11, [] { return columns(bca.xnfpca); }},
      {26.0, 11, [] { return columns(bfe.xnfpfe); }},
  }};
  static const std::array<request, 2> molecules = {{
      {106.0, 11, [] { return columns(choh.xnfpch); }},
      {108.0, 11, [] { return columns(choh.xnfpoh); }},
  }};
  // Atoms are always requested, and molecules follow them only when ifmol is 1.
  for (const request& r : atoms) pops(r.code, r.mode, r.target());
  if (if_.ifmol == 1) {
    for (const request& r : molecules) pops(r.code, r.mode, r.target());
  }
}

// The frequency-integration protocol: clear, add a point, finish.
void clear_integrals() {
  // tcorr takes part only when ifcorr is 1, and stateq only when nlteon is 1; mode 2 below keeps
  // the same conditions, so sums are never added without first being cleared.
  if (if_.ifcorr == 1) tcorr(1, 0.0);
  ross(1, 0.0);
  radiap(1, 0.0);
  if (if_.nlteon == 1) stateq(1, 0.0);
}

void add_to_integrals(double rcowt) {
  if (if_.ifcorr == 1) tcorr(2, rcowt);
  radiap(2, rcowt);
  ross(2, rcowt);
  if (if_.nlteon == 1) stateq(2, rcowt);
}

// The order matters: tcorr mode 3 reads the Rosseland depths from ross(3), the convection record
// from convec and prad from radiap(3), so all three must precede it. turb runs last and reads that
// iteration's convection sound speed.
void finish_integrals() {
  ross(3, 0.0);
  if (if_.ifpres == 1) convec();
  radiap(3, 0.0);
  if (if_.ifcorr == 1) tcorr(3, 0.0);
  if (if_.nlteon == 1) stateq(3, 0.0);
  high();
  if (turbpr.ifturb == 1) turb();
}

// The absorption must be positive and finite before the transfer divides by it, and the surface
// values are checked straight after.
void solve_transfer(std::int32_t nu) {
  check_absorption(nu);
  trasol(if_.ifscat, if_.ifsurf);
  check_transfer(nu);
}

// The step just solved goes into the integrals and the listing sums.
void add_step(double rco, double stepwt, std::int32_t nsteps) {
  // A zero-weight step still gets a listing line, but nothing is added to the integrals;
  // surface-only runs never add.
  if (stepwt != 0.0 && if_.ifsurf <= 0) add_to_integrals(rco * stepwt);
  put.put = stepwt;
  put.iput = nsteps;
  putout(3);
}

// kapp(1) gives the full opacity and sets stepwt; the point is added with rco times that weight
// before it is listed.
void solve_point(std::int32_t nu, double rco) {
  putout(2);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);
  solve_transfer(nu);
  if (if_.ifsurf <= 0) add_to_integrals(rco * stepwt);
  put.put = stepwt;
  put.iput = nsteps;
  putout(3);
  putout(4);
}

// What the merge puts back besides `cont`: the line opacity of the
// continuum-only call and the intensities of the continuum solution.
struct ContinuumExtras {
  depth_array aline{};
  std::array<double, max_mu> surfi{};
};

// A point whose line opacity comes in opacity-distribution steps.
void solve_point_in_steps(std::int32_t nu, double rco) {
  // Solves the continuum alone (kapp 0) first, then each opacity step in turn, comparing each step
  // with the continuum.
  const int nrhox = rhox.nrhox;
  const std::int32_t ifsurf = if_.ifsurf;
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(0, nsteps, stepwt);
  solve_transfer(nu);
  // With ifsurf 2, hnu[0] is made to hold the first angle's intensity, so contin and the residuals
  // measure intensity instead of flux.
  if (ifsurf == 2) taushj.hnu[0] = mus.surfi[0];
  const double contin = taushj.hnu[0];
  put.put = contin;
  putout(2);
  ContinuumExtras extras;
  extras.aline = optot.aline;
  extras.surfi = mus.surfi;
  // When integrating, the whole continuum depth solution is saved in cont; it is the denominator
  // of the residuals and is restored for the merged step.
  if (ifsurf <= 0) {
    cont.abtotc = abtot.abtot;
    cont.alphac = abtot.alpha;
    cont.taunuc = taushj.taunu;
    cont.snuc = taushj.snu;
    cont.hnuc = taushj.hnu;
    cont.jnuc = taushj.jnu;
    cont.jminsc = taushj.jmins;
    for (int j = 0; j < nrhox; ++j) cont.residc[j] = 0.0;
  }
  double sumwt = 0.0;
  cont.residc[0] = 0.0;
  // A view into cont.residc, so it follows each update: one surface value in surface mode, every
  // depth otherwise.
  const std::span<const double> residc =
      ifsurf > 0 ? std::span<const double>(cont.residc).first(1)
                 : depths(cont.residc);
  for (std::int32_t n = 1;;) {
    linop(n, nsteps, stepwt);
    // This step's line opacity replaces aline before the transfer is solved.
    for (int j = 0; j < nrhox; ++j) optot.aline[j] = ops.alines[j];
    solve_transfer(nu);
    if (ifsurf == 2) taushj.hnu[0] = mus.surfi[0];
    if (ifsurf > 0) {
      cont.residc[0] = taushj.hnu[0] / contin;
    } else {
      for (int j = 0; j < nrhox; ++j) {
        cont.residc[j] = taushj.hnu[j] / cont.hnuc[j];
      }
    }
    sumwt = sumwt + stepwt;
    add_step(rco, stepwt, nsteps);
    // After each solved step, the next step is either solved or the remaining steps are merged;
    // the merge also follows the last step. For example, with nsteps 3 and no merge, steps 1, 2
    // and 3 are solved, and then the merged step is added with the weight merged_step_weight gives
    // from their sum.
    if (n < nsteps) {
      ++n;
      if (!merge_remaining_steps(residc, ifsurf)) continue;
    }
    // The steps left reuse the continuum solution with the weight that
    // the steps solved leave.
    stepwt = merged_step_weight(sumwt);
    // The merged step reuses the continuum, so its residual is 1; in depth mode the restored hnu
    // over hnuc also gives 1 wherever hnuc is not 0.
    cont.residc[0] = 1.0;
    // Restoring the continuum-only aline and transfer arrays means the integrals add the continuum
    // solution for the remaining weight.
    optot.aline = extras.aline;
    if (ifsurf > 0) {
      mus.surfi = extras.surfi;
      taushj.hnu[0] = contin;
    } else {
      abtot.abtot = cont.abtotc;
      abtot.alpha = cont.alphac;
      taushj.taunu = cont.taunuc;
      taushj.snu = cont.snuc;
      taushj.hnu = cont.hnuc;
      taushj.jnu = cont.jnuc;
      taushj.jmins = cont.jminsc;
      for (int j = 0; j < nrhox; ++j) {
        cont.residc[j] = taushj.hnu[j] / cont.hnuc[j];
      }
    }
    add_step(rco, stepwt, nsteps);
    putout(4);
    return;
  }
}

}  // namespace

// Because the test follows the iteration, at least one iteration runs even when numits is 0 or
// less.
void iterate_model() {
  const std::int32_t numits = iter.numits;
  for (std::int32_t iterat = 1;; ++iterat) {
    iter.iter = iterat;
    // itemp advances from its previous value, which varnel7v sets to 0 only once, so its sequence
    // continues across decks.
    temp.itemp = next_itemp(temp.itemp, iterat);
    if (if_.ifpres != 0) recompute_pressures();
    request_populations();
    putout(1);
    clear_integrals();
    const std::int32_t nulo = freset.nulo;
    const std::int32_t nuhi = freset.nuhi;
    const bool steps = if_.ifop[op_lines] == 1 || if_.ifop[op_linescat] == 1;
    bool carries = false;
    // The loop includes nuhi and, because the test follows the body, runs at least once even when
    // nuhi is below nulo.
    for (std::int32_t nu = nulo;; ++nu) {
      const FrequencyPoint point = frequency_point(freset, nu);
      set_frequency_point(point.freq);
      // Once one point carries flux, the short-circuit skips carries_flux for the remaining
      // points.
      carries = carries || carries_flux(depths(freq.bnu));
      if (steps) {
        solve_point_in_steps(nu, point.rco);
      } else {
        solve_point(nu, point.rco);
      }
      if (nu >= nuhi) break;
    }
    // Surface-only runs end here after a single pass: there is no temperature correction, check or
    // model listing.
    if (if_.ifsurf > 0) return;
    check_set_carries_flux(carries);
    finish_integrals();
    check_model("the model of iteration " + std::to_string(iterat),
                "listed or punched");
    putout(5);
    if (iterat >= numits) return;
  }
}

// There is no exit of its own here: each pass reads and iterates the next deck.
void varnel7v() {
  temp.itemp = 0;
  for (;;) {
    readin(1);
    check_frequency_set();
    check_model("the model of the deck", "iterated");
    iterate_model();
  }
}

}  // namespace varnel7v
