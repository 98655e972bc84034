#include "varnel7v/eos/nelect.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

constexpr double tolerance = 5e-4;
// A donor below this share of the electrons is dropped after a pass...
constexpr double drop_share = 1e-5;
// ...or below this one once the change of a pass is under 5%.
constexpr double drop_share_late = 1e-4;
constexpr double late_change = 0.05;

// The donors' balances at depth j prepared in the donors' order, each
// built in place (a prepared balance is some 2 kB).
template <std::size_t... i>
std::array<PreparedBalance, donor_count> prepare_donors(
    std::int32_t j, std::index_sequence<i...>) {
  return {prepare_pfsaha(j, donors[i].z, donors[i].nion, 4)...};
}

}  // namespace

ElectronDensity electron_density(
    double xntot, double xne_start, bool may_drop,
    const std::array<double, donor_count>& abundances,
    const DonorElectrons& electrons) {
  ElectronDensity r;
  r.xne = xne_start;
  r.xnatom = xntot - r.xne;
  std::array<bool, donor_count> summed;
  summed.fill(true);
  for (r.passes = 1; r.passes <= max_electron_passes; ++r.passes) {
    double xnenew = 0.0;
    for (int i = 0; i < donor_count; ++i) {
      if (!summed[i]) continue;
      r.e[i] = electrons(i, r.xne);
      r.x[i] = r.e[i] * r.xnatom * abundances[i];
      xnenew = xnenew + r.x[i];
    }
    xnenew = (xnenew + r.xne) / 2.0;
    const double error = std::abs((r.xne - xnenew) / xnenew);
    r.xne = xnenew;
    r.xnatom = xntot - r.xne;
    if (error < tolerance) {
      r.converged = true;
      return r;
    }
    if (may_drop) {
      const double x1 =
          (error < late_change ? drop_share_late : drop_share) * r.xne;
      for (int i = 0; i < donor_count; ++i) {
        if (r.x[i] < x1) summed[i] = false;
      }
    }
  }
  r.passes = max_electron_passes;
  return r;
}

void nelect() {
  static const common::Layout heading{
      R"("1",/,/,/,/,50X,"ELECTRON CONTRIBUTIONS",/,2X,20(4X,A2))"};
  static const common::Layout row{"I3,20F6.3"};

  const bool print = iter.iter >= iter.numits;
  if (print) {
    // The donors' symbols head both halves of the table.
    std::array<text_cell, 2 * donor_count> symbols;
    for (int i = 0; i < donor_count; ++i) {
      symbols[i] = elem.elem[donors[i].z - 1];
      symbols[i + donor_count] = symbols[i];
    }
    common::write_text(listing_unit, heading, symbols);
  }

  const std::int32_t n = rhox.nrhox;
  if (n < 1) return;
  std::array<double, donor_count> abundances;
  for (int i = 0; i < donor_count; ++i) {
    abundances[i] = elem.xabund[donors[i].z - 1];
  }
  std::array<depth_array, 1> elec;
  state.xne[0] = state.p[0] / temp.tk[0] * 0.5;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t at = j - 1;
    if (j > 1)
      state.xne[at] = state.xne[at - 1] * state.p[at] / state.p[at - 1];
    const double xntot = state.p[at] / temp.tk[at];
    // What the balance takes from the temperature is formed once per depth
    // and donor; each pass forms the rest at the pass's electron density,
    // which the balance reads from the record.
    const std::array<PreparedBalance, donor_count> prepared =
        prepare_donors(j, std::make_index_sequence<donor_count>{});
    // The lowering depends on the electron density alone at this depth:
    // formed once for the donors of a pass.
    double lowered_xne = std::numeric_limits<double>::quiet_NaN();
    double potlow = 0.0;
    const ElectronDensity r = electron_density(
        xntot, state.xne[at], j > 1, abundances, [&](int i, double xne) {
          state.xne[at] = xne;
          if (!(xne == lowered_xne)) {
            lowered_xne = xne;
            potlow = plasma_lowering(xne, state.p[at], temp.tk[at]);
          }
          pfsaha(j, prepared[i], potlow, elec);
          return elec[0][at];
        });
    state.xne[at] = r.xne;
    state.xnatom[at] = r.xnatom;
    if (!r.converged) {
      common::write_text_record(listing_unit, " XNE DOES NOT CONVERGE");
      common::error_stop("electron density does not converge at depth " +
                         std::to_string(j) + " within " +
                         std::to_string(max_electron_passes) + " passes");
    }
    state.rho[at] = state.xnatom[at] * elem.wtmole * constants::amu;
    if (print) {
      std::array<double, donor_count> share;
      for (int i = 0; i < donor_count; ++i) share[i] = r.x[i] / r.xne;
      common::write_text(listing_unit, row, j, share, r.e);
    }
  }
}

}  // namespace varnel7v
