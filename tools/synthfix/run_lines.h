// Lines of a prepared run: the run-parameter record written by the set-up
// program and the line records the line-list readers appended to tape 14,
// turned into fixture lines on the run's own grid.  This stands in for the
// line-opacity step: every line becomes a Voigt profile whose strength is
// proportional to its gf.
#pragma once

#include <string>

#include "recipe.h"

namespace synthfix {

struct RunLinesRecipe {
  std::string parameters_path;  // tape 93
  std::string lines_path;       // tape 14: the full line records
  double eta_per_gf = 0.0;      // line-to-continuum opacity ratio per unit gf
  double doppler_kms = 0.0;     // Doppler velocity of every profile, km/s
  double damping = 0.0;         // Voigt damping parameter
};

// Sets the recipe's run (range, resolving power, turbulent velocity,
// linout, air or vacuum) from the run-parameter record and adds one line
// per line record.
void add_run_lines(Recipe& recipe, const RunLinesRecipe& run);

}  // namespace synthfix
