#include "varnel7v/eos/pops.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/eos/nelect.h"
#include "varnel7v/eos/nmolec.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/eos/species.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/element_stages.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"
#include "varnel7v/records/xnmol.h"

namespace varnel7v {

namespace {

// A list code within this distance of the requested one is its entry.
constexpr double code_tolerance = 0.001;
// The codes of consecutive stages of an element differ by this.
constexpr double stage_step = 0.01;

// The mode's last digit: 11, 12, 13, 14 ask what 1, 2, 3, 4 ask, for
// every stage.
std::int32_t quantity(std::int32_t mode) { return mode % 10; }
bool every_stage(std::int32_t mode) { return mode > 10; }

std::string code_text(double code) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.2f", code);
  return buffer;
}

[[noreturn]] void refuse(const std::string& record, const std::string& reason) {
  common::write_text_record(listing_unit, record);
  common::error_stop(reason);
}

// Refuses what no route can answer, and a request for more columns than
// the caller gave.
void check_request(double code, std::int32_t mode, std::size_t columns) {
  const bool valid_mode =
      (mode >= 1 && mode <= 4) || (mode >= 11 && mode <= 14);
  if (!valid_mode) {
    refuse(" POPS: NO MODE " + std::to_string(mode),
           "population request in mode " + std::to_string(mode));
  }
  if (!std::isfinite(code) || code < 1.0) {
    static const common::Layout no_species{R"(" POPS: NO SPECIES",1PE12.4)"};
    common::write_text(listing_unit, no_species, code);
    common::error_stop("population request for species code " +
                       code_text(code) + ", which names no element");
  }
  std::int32_t needed = 1;
  if (code >= first_molecule_code) {
    if (if_.ifmol != 1) {
      refuse("1MOLECULES OFF", "population request for molecule " +
                                   code_text(code) +
                                   " while molecules are off");
    }
  } else {
    const AtomicSpecies s = atomic_species(code);
    const std::int32_t stages = element_stage_count(s.z);
    if (s.stage > stages) {
      const std::string what = std::to_string(s.stage) + " OF ELEMENT " +
                               std::to_string(s.z) + ", WHICH HAS " +
                               std::to_string(stages);
      refuse(" POPS: STAGE " + what,
             "population request for stage " + std::to_string(s.stage) +
                 " of element " + std::to_string(s.z) + ", which has " +
                 std::to_string(stages));
    }
    // With molecules on, mode 14 gives zeros for every stage.
    const bool by_stage =
        if_.ifmol == 1 ? every_stage(mode) : every_stage(mode) && mode != 14;
    if (by_stage) needed = s.stage;
  }
  if (columns < static_cast<std::size_t>(needed)) {
    refuse(" POPS: " + std::to_string(needed) + " COLUMNS NEEDED",
           "population request given " + std::to_string(columns) +
               " columns for " + std::to_string(needed));
  }
}

// The ionization balance for every depth, as densities: the values per
// nucleus times the element's nuclei.
void from_balance(std::int32_t iz, std::int32_t nion, std::int32_t mode,
                  std::span<depth_array> number) {
  const std::int32_t count =
      every_stage(mode) && quantity(mode) != 4 ? nion : 1;
  for (std::int32_t j = 1; j <= rhox.nrhox; ++j) {
    const std::int32_t at = j - 1;
    pfsaha(j, iz, nion, mode, number);
    for (std::int32_t c = 0; c < count; ++c) {
      number[c][at] = number[c][at] * state.xnatom[at] * elem.xabund[iz - 1];
    }
  }
}

// Column `column` from list entry jmol (0-based): densities over
// partition function, densities, or partition functions.
void from_list(std::int32_t jmol, std::int32_t q, depth_array& column) {
  const depth_array& n = xnmol.xnmol[jmol];
  const depth_array& nfp = xnmol.xnfpmol[jmol];
  for (std::int32_t at = 0; at < rhox.nrhox; ++at) {
    switch (q) {
      case 1:
        column[at] = nfp[at];
        break;
      case 2:
        column[at] = n[at];
        break;
      default:
        column[at] = n[at] / nfp[at];
        break;
    }
  }
}

void zero(depth_array& column) {
  for (std::int32_t at = 0; at < rhox.nrhox; ++at) column[at] = 0.0;
}

// The first list entry whose code lies strictly within the tolerance of c,
// or -1.
std::int32_t list_entry(double c) {
  const double cplus = c + code_tolerance;
  const double cminus = c - code_tolerance;
  for (std::int32_t jmol = 0; jmol < xnmol.nummol; ++jmol) {
    if (xnmol.code[jmol] > cminus && xnmol.code[jmol] < cplus) return jmol;
  }
  return -1;
}

bool element_in_list(std::int32_t z) {
  for (std::int32_t jmol = 0; jmol < xnmol.nummol; ++jmol) {
    if (std::trunc(xnmol.code[jmol]) == z) return true;
  }
  return false;
}

void molecule(double code, std::int32_t mode, std::span<depth_array> number) {
  for (std::int32_t jmol = 0; jmol < xnmol.nummol; ++jmol) {
    if (xnmol.code[jmol] != code) continue;
    const std::int32_t q = quantity(mode);
    if (q >= 1 && q <= 3) from_list(jmol, q, number[0]);
    return;
  }
  zero(number[0]);
}

// Stages from the molecular equilibrium, from the highest down, while the
// element is in the list; otherwise the whole request from the balance.
void atom_with_molecules(double code, std::int32_t mode,
                         std::span<depth_array> number) {
  const AtomicSpecies s = atomic_species(code);
  const std::int32_t q = quantity(mode);
  const std::int32_t nn = every_stage(mode) ? s.stage : 1;
  double c = code;
  for (std::int32_t i = 1; i <= nn; ++i) {
    depth_array& column = number[nn - i];
    const std::int32_t jmol = list_entry(c);
    if (jmol >= 0 && q >= 1 && q <= 3) {
      from_list(jmol, q, column);
    } else if (element_in_list(s.z)) {
      zero(column);
    } else {
      from_balance(s.z, s.stage, mode, number);
      return;
    }
    c = c - stage_step;
  }
}

}  // namespace

void pops(double code, std::int32_t mode, std::span<depth_array> number) {
  if (if_.ifpres == 1 &&
      (!pops_cache.seen || temp.itemp != pops_cache.itemp1)) {
    if (if_.ifmol == 1) {
      nmolec();
    } else {
      nelect();
    }
  }
  pops_cache.seen = true;
  pops_cache.itemp1 = temp.itemp;
  if (code == 0.0) return;

  check_request(code, mode, number.size());
  if (code >= first_molecule_code) {
    molecule(code, mode, number);
  } else if (if_.ifmol == 1) {
    atom_with_molecules(code, mode, number);
  } else {
    const AtomicSpecies s = atomic_species(code);
    from_balance(s.z, s.stage, mode, number);
  }
}

}  // namespace varnel7v
