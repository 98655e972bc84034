// Energy levels of one ion stage from the public level lists of the shared
// data folder (atomic-levels/levels/<Sym>_<Roman>.txt: NIST ASD and CHIANTI
// rows "E_cm g flag notes", ascending in energy).
#pragma once

#include <string>
#include <vector>

namespace ion_edges {

struct Level {
  double energy_cm = 0.0;  // above the stage's ground level
  double g = 0.0;          // statistical weight (2J + 1, or a sum of them)
};

struct Stage {
  std::string name;            // "Si II"
  double ionization_cm = 0.0;  // the library's ionization energy (ip_used_cm)
  double parent_term_g = 0.0;  // weight of the next stage's ground term
  std::vector<Level> levels;   // rows without J (g = 0) left out
};

// Reads <data_dir>/atomic-levels/levels/<symbol>_<roman stage>.txt; throws
// std::runtime_error when the file is missing or incomplete.  Stages whose
// file gives no ionization energy (NA) keep 0.
Stage read_stage(const std::string& data_dir, const std::string& symbol,
                 int stage);

// The weighted mean energy and the summed weight of the levels of `stage`
// whose energies lie in [lo_cm, hi_cm] (a term); throws when there are none
// or when their weights do not sum to `g`.
Level term(const Stage& stage, double lo_cm, double hi_cm, double g);

}  // namespace ion_edges
