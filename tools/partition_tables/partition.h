// Partition functions of one element stage from its levels: the level sum
// below a lowered series limit, completed hydrogenically.
//
// Completion: the high Rydberg states that the lists do not hold are added
// shell by shell as hydrogen-like levels of an electron bound to the next
// stage's ground term (charge z = stage):  for n = n_v + 1, n_v + 2, ...
// with binding R z^2 / n^2 at least the lowering (and n <= n_max), the
// listed weight W(n) of the levels whose binding lies in
// [R z^2 / (n + 1/2)^2, R z^2 / (n - 1/2)^2) is topped up to the hydrogenic
// 2 g_p n^2 (g_p the parent's ground-term weight) by one level of weight
// max(0, 2 g_p n^2 - W(n)) at E = limit - R z^2 / n^2.  n_v is the valence
// shell of the species' electron count (2, 10, 18, 36, 54, 86 closing the
// shells 1..6).  One-electron species take the analytic levels
// IP (1 - 1/n^2) of weight 2 n^2 instead; a bare nucleus has U = 1.
#pragma once

#include <limits>
#include <vector>

#include "species.h"

namespace partition_tables {

struct Level {
  double energy_cm = 0.0;  // excitation energy, cm^-1
  double weight = 0.0;     // statistical weight
};

// No limit on the principal quantum number of the completion: it then runs
// down to the binding `lowering_cm`.
inline constexpr int any_n = std::numeric_limits<int>::max();

// Valence shell (principal quantum number) of an atom or ion with that many
// electrons.
int valence_shell(int electrons);

// The levels counted with the series limit lowered by lowering_cm: listed
// levels with E < limit - lowering_cm, and the completion up to n_max.
// Ascending in energy.
std::vector<Level> counted_levels(const Species& species, double lowering_cm,
                                  int n_max);

// U(T) = sum of g exp(-E hc / kT) over the levels (T in K).
double partition_function(const std::vector<Level>& levels, double temperature);

}  // namespace partition_tables
