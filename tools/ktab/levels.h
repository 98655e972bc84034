// Atomic energy levels of one ion stage, read from the public level lists
// (NIST ASD and CHIANTI rows, one level per line), and their partition
// function.
#pragma once

#include <string>
#include <vector>

namespace ktab_gen {

struct Stage {
  double ionization_cm = 0.0;  // ionization energy of the stage, cm^-1
  double parent_weight = 0.0;  // weight of the next stage's ground level, 0 if not known
  std::vector<double> energy_cm;  // excitation energies, ascending, cm^-1
  std::vector<double> weight;     // statistical weights g (rows without J dropped)
};

// Reads <data_dir>/atomic-levels/levels/<symbol>_<roman stage>.txt.  The
// ionization energy is the source's own series limit (header key
// ip_source_cm); throws std::runtime_error when the file is missing.
Stage read_stage(const std::string& data_dir, const std::string& symbol,
                 int stage);

// Partition function U = sum of g exp(-E / kT) over the levels below a cut,
// at one temperature: the Boltzmann terms are summed once, after which any
// cut costs a binary search.
class LevelSum {
 public:
  LevelSum(const Stage& stage, double temperature);
  // U over the levels with E < cut_cm (at least the ground level).
  double below(double cut_cm) const;

 private:
  const Stage* stage_;
  std::vector<double> cumulative_;  // cumulative_[i] = sum over levels 0..i
};

}  // namespace ktab_gen
