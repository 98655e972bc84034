#include "levels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ion_edges {
namespace {

const char* roman(int stage) {
  static const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
  if (stage < 1 || stage > 7) throw std::runtime_error("stage out of range");
  return numerals[stage - 1];
}

// The value of a "# key: value" header line; other lines and the value NA
// leave `value` unchanged.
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
  Stage result;
  result.name = symbol + " " + roman(stage);
  const std::string path = data_dir + "/atomic-levels/levels/" + symbol + "_" +
                           roman(stage) + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      header_value(line, "ip_used_cm", result.ionization_cm);
      header_value(line, "parent_ground_term_g", result.parent_term_g);
      continue;
    }
    std::istringstream fields(line);
    Level level;
    if (!(fields >> level.energy_cm >> level.g))
      throw std::runtime_error("bad level in " + path);
    if (level.g > 0.0) result.levels.push_back(level);
  }
  if (result.levels.empty()) throw std::runtime_error("no levels in " + path);
  if (!std::is_sorted(result.levels.begin(), result.levels.end(),
                      [](const Level& a, const Level& b) {
                        return a.energy_cm < b.energy_cm;
                      }))
    throw std::runtime_error("levels not in ascending energy in " + path);
  return result;
}

Level term(const Stage& stage, double lo_cm, double hi_cm, double g) {
  Level t;
  double weighted = 0.0;
  for (const Level& l : stage.levels) {
    if (l.energy_cm < lo_cm || l.energy_cm > hi_cm) continue;
    t.g += l.g;
    weighted += l.g * l.energy_cm;
  }
  if (t.g != g) {
    std::ostringstream what;
    what << stage.name << ": levels in [" << lo_cm << ", " << hi_cm
         << "] cm-1 weigh " << t.g << ", not " << g;
    throw std::runtime_error(what.str());
  }
  t.energy_cm = weighted / t.g;
  return t;
}

}  // namespace ion_edges
