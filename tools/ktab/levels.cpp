#include "levels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "constants.h"

namespace ktab_gen {
namespace {

const char* roman(int stage) {
  static const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI"};
  if (stage < 1 || stage > 6) throw std::runtime_error("stage out of range");
  return numerals[stage - 1];
}

// Reads the value of a "# key: value" header line into value; other lines
// and the value NA (not known) leave it unchanged.
void header_value(const std::string& line, const std::string& key,
                  double& value) {
  const std::string prefix = "# " + key + ":";
  if (line.compare(0, prefix.size(), prefix) != 0) return;
  std::istringstream field(line.substr(prefix.size()));
  double v;
  if (field >> v) value = v;
}

}  // namespace

Stage read_stage(const std::string& data_dir, const std::string& symbol,
                 int stage) {
  const std::string path = data_dir + "/atomic-levels/levels/" + symbol + "_" +
                           roman(stage) + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Stage result;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      header_value(line, "ip_source_cm", result.ionization_cm);
      header_value(line, "parent_ground_level_g", result.parent_weight);
      continue;
    }
    std::istringstream fields(line);
    double e = 0.0, g = 0.0;
    if (!(fields >> e >> g)) throw std::runtime_error("bad level in " + path);
    if (g > 0.0) {
      result.energy_cm.push_back(e);
      result.weight.push_back(g);
    }
  }
  if (result.ionization_cm <= 0.0 || result.energy_cm.empty())
    throw std::runtime_error("incomplete level file " + path);
  if (!std::is_sorted(result.energy_cm.begin(), result.energy_cm.end()))
    throw std::runtime_error("levels not in ascending energy in " + path);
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
  const auto n = std::lower_bound(e.begin(), e.end(), cut_cm) - e.begin();
  return cumulative_[std::max<std::ptrdiff_t>(n, 1) - 1];
}

}  // namespace ktab_gen
