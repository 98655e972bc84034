// BEGIN and END: the end of a deck.  At BEGIN the model is completed: the
// abundances become number fractions and the mean mass per nucleus, and
// every depth gets its temperature quantities, density of nuclei, mass
// density and turbulent pressure; the model is printed and readin returns.
#include <cmath>
#include <string>

#include "common/powers.h"
#include "common/units.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/model_printout.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/run_outcome.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/constants.h"

namespace varnel7v::deck {

namespace {

// The model iteration cannot start without these; every missing one is
// reported, on the listing and on standard error, before the run stops.
void check_for_iteration() {
  std::string missing;
  auto report = [&missing](bool absent, std::string_view message,
                           std::string_view what) {
    if (!absent) return;
    common::write_text_record(6, message);
    missing += (missing.empty() ? ": no " : ", no ") + std::string(what);
  };
  report(iter.numits == 0, " HOW MANY ITERATIONS", "iteration count");
  report(rhox.nrhox == 0, " HOW MANY RHOX", "depth points");
  report(freset.numnu == 0, " HOW MANY FREQUENCIES", "frequencies");
  report(teff.teff == 0.0, " WHAT TEFF", "effective temperature");
  report(teff.grav == 0.0, " WHAT GRAVITY", "gravity");
  if (!missing.empty()) {
    common::error_stop("model deck incomplete for the iteration" + missing);
  }
}

// Hydrogen and helium are number fractions and the rest log10 values;
// a deck may give either form for either.
void normalise_abundance_forms() {
  for (int z = 0; z < 2; ++z) {
    if (elem.abund[z] < 0.0) elem.abund[z] = common::exp10_fixed(elem.abund[z]);
  }
  for (int z = 2; z < max_elements; ++z) {
    if (elem.abund[z] > 0.0) elem.abund[z] = std::log10(elem.abund[z]);
  }
}

// The scale applies from lithium on; the fractions are not normalised.
void number_fractions() {
  elem.xabund[0] = elem.abund[0];
  elem.xabund[1] = elem.abund[1];
  for (int z = 2; z < max_elements; ++z) {
    elem.xabund[z] = common::exp10_fixed(elem.abund[z]) * junk.xscale;
  }
  elem.wtmole = 0.0;
  for (int z = 0; z < max_elements; ++z) {
    elem.wtmole = elem.wtmole + elem.xabund[z] * elem.atmass[z];
  }
}

void derive_depth_quantities() {
  derive_temperature_arrays();
  for (int j = 0; j < rhox.nrhox; ++j) {
    state.xnatom[j] = state.p[j] / temp.tk[j] - state.xne[j];
    state.rho[j] = (state.xnatom[j] * elem.wtmole) * constants::amu;
    turbpr.pturb[j] =
        (0.5 * state.rho[j]) * (turbpr.vturb[j] * turbpr.vturb[j]);
  }
}

void complete_model(std::int32_t mode) {
  if (mode == 1) check_for_iteration();
  normalise_abundance_forms();
  print_header();
  number_fractions();
  derive_depth_quantities();
  print_switches();
  if (mode == 1) print_iteration_plan();
  print_model();
}

}  // namespace

then begin_card(std::int32_t mode) {
  complete_model(mode);
  return then::finish;
}

// The spectrum program goes on with an empty model; the model iteration
// has read its last deck, and ends with status 0 unless it punched cards
// that would not read back (each named on standard error as it went).
then end_card(std::int32_t mode) {
  if (mode != 20) {
    if (run_outcome.unreadable_cards > 0) {
      common::error_stop(std::to_string(run_outcome.unreadable_cards) +
                         " punched card(s) would not read back");
    }
    common::stop(common::exit_ok);
  }
  rhox.nrhox = 0;
  return then::finish;
}

}  // namespace varnel7v::deck
