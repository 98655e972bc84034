// The transfer solution of one frequency on arrays its caller names: the
// work of trasol without the shared records, so that frequencies can be
// solved side by side, each with its own arrays.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "varnel7v/numerics/emergent_intensity.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/taushj.h"

namespace varnel7v::detail {

// The problem: n model depths at column masses rhox, the opacities and
// source functions per depth, and (for ifsurf = 2) the directions with
// their fixed-grid factors.
struct PointProblem {
  int n = 0;
  std::span<const double> rhox;
  const OptotRecord& opacity;
  std::span<const double> angle;
  int nmu = 0;
  const ExtauCache& extau;  // filled for angle(1..nmu)
};

// Where the solution goes, member for member as trasol writes its records.
struct PointSolution {
  AbtotRecord& abtot;
  TaushjRecord& taushj;
  double& knu1;              // K at the surface (full solution)
  std::span<double> surfi;   // emergent intensities (ifsurf = 2)
};

// What is wrong with a model of n depths and its directions (checked for
// ifsurf = 2) for the solver, as the message of the stop; nothing when
// they can be solved.
std::optional<std::string> transfer_input_fault(int n, int ifsurf,
                                                 std::span<const double> angle,
                                                 int nmu);

// trasol's solution (see trasol.h) of a problem that passed the check.
void solve_point(int ifscat, int ifsurf, const PointProblem& problem,
                 const PointSolution& solution);

}  // namespace varnel7v::detail
