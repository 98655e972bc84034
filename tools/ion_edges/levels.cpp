/*
 * Builds one ion stage from a parsed level file and reduces a band of its levels to a single term.
 * read_stage is called first, and term then works on the Stage it returned, summing weight and
 * weight times energy over an energy window.
 */
#include "levels.h"

#include <sstream>
#include <stdexcept>

#include "level_file.h"

namespace ion_edges {

Stage read_stage(const std::string& data_dir, const std::string& symbol,
                 int stage) {
  const level_lists::LevelFile file =
      level_lists::read_level_file(data_dir, symbol, stage);
  Stage result;
  result.name = symbol + " " + level_lists::roman(stage);
  result.ionization_cm = file.number("ip_used_cm");
  result.parent_term_g = file.number("parent_ground_term_g");
  for (const level_lists::LevelRow& row : file.rows)
    result.levels.push_back({row.energy_cm, row.g});
  // A file with a header but no level rows is rejected here, so term never runs on an empty list.
  if (result.levels.empty()) throw std::runtime_error("no levels in " + file.path);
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
  // The comparison is exact, so the window must hold exactly the levels of the term. A window with
  // no levels sums to 0 and throws unless g is 0.
  if (t.g != g) {
    std::ostringstream what;
    what << stage.name << ": levels in [" << lo_cm << ", " << hi_cm
         << "] cm-1 weigh " << t.g << ", not " << g;
    throw std::runtime_error(what.str());
  }
  // For example, levels g = 2 at 0 and g = 4 at 287 cm-1 give t.g = 6 and energy 4 * 287 / 6 =
  // 191.33 cm-1.
  t.energy_cm = weighted / t.g;
  return t;
}

}  // namespace ion_edges
