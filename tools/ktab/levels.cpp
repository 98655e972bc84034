/*
 * Loads one stage's levels and precomputes Boltzmann sums for fast partition functions. read_stage
 * copies a parsed level file into parallel energy and weight vectors. LevelSum builds running sums
 * of g exp(-E/kT), so below() needs only one binary search over the ascending energies.
 */
#include "levels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "constants.h"
#include "level_file.h"

namespace ktab_gen {

Stage read_stage(const std::string& data_dir, const std::string& symbol,
                 int stage) {
  const level_lists::LevelFile file =
      level_lists::read_level_file(data_dir, symbol, stage);
  Stage result;
  result.ionization_cm = file.number("ip_source_cm");
  result.parent_weight = file.number("parent_ground_level_g");
  for (const level_lists::LevelRow& row : file.rows) {
    result.energy_cm.push_back(row.energy_cm);
    result.weight.push_back(row.g);
  }
  // A non-positive ionization energy, including one the file leaves unset, and an empty level list
  // both reject the file.
  if (result.ionization_cm <= 0.0 || result.energy_cm.empty())
    throw std::runtime_error("incomplete level file " + file.path);
  return result;
}

LevelSum::LevelSum(const Stage& stage, double temperature) : stage_(&stage) {
  const double hc_kt = erg_per_cm / (k_boltzmann * temperature);
  double sum = 0.0;
  cumulative_.reserve(stage.energy_cm.size());
  for (std::size_t i = 0; i < stage.energy_cm.size(); ++i) {
    sum += stage.weight[i] * std::exp(-stage.energy_cm[i] * hc_kt);
    cumulative_.push_back(sum);
  }
}

double LevelSum::below(double cut_cm) const {
  const auto& e = stage_->energy_cm;
  // n counts the levels with energy strictly below the cut.
  const auto n = std::lower_bound(e.begin(), e.end(), cut_cm) - e.begin();
  // With energies 0, 100 and 200, a cut of 150 gives n = 2 and cumulative_[1]. A cut of 0 gives n
  // = 0, which is clamped so the ground level still counts.
  return cumulative_[std::max<std::ptrdiff_t>(n, 1) - 1];
}

}  // namespace ktab_gen
