/*
 * Builds the counted level list of one stage and sums it into a partition function. counted_levels
 * chooses bare, analytic or listed-plus-completed levels by the species kind, and
 * partition_function only evaluates the Boltzmann sum over whatever list it is given.
 */
#include "partition.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "constants.h"
#include "elements.h"

namespace partition_tables {

int valence_shell(int electrons) {
  constexpr int closed[] = {2, 10, 18, 36, 54, 86};
  int n = 1;
  for (int c : closed) {
    // E.g. 26 electrons exceed 2, 10 and 18 but not 36, giving shell 4; more than 86 electrons
    // give 7.
    if (electrons <= c) return n;
    ++n;
  }
  return n;
}

std::vector<Level> counted_levels(const Species& species, double lowering_cm,
                                  int n_max) {
  std::vector<Level> levels;
  const double z = species.stage;
  const double rz2 = rydberg_cm * z * z;
  switch (species.kind) {
    case Species::Kind::bare_nucleus:
      return {{0.0, 1.0}};
    case Species::Kind::hydrogen_like:
      // Shell n is kept while its binding IP/n^2 is at least the lowering, and the loop stops at
      // the first shell that fails; n rises, so the list is already ascending.
      for (int n = 1; n <= n_max && species.ip_cm / (double(n) * n) >= lowering_cm; ++n)
        levels.push_back({species.ip_cm * (1.0 - 1.0 / (double(n) * n)), 2.0 * n * n});
      return levels;
    case Species::Kind::level_list:
      break;
  }
  if (lowering_cm <= 0.0)
    throw std::runtime_error("the completion needs a positive lowering");
  const double top = species.limit_cm() - lowering_cm;  // levels count below it
  for (std::size_t i = 0; i < species.energy_cm.size(); ++i)
    if (species.energy_cm[i] < top)
      levels.push_back({species.energy_cm[i], species.weight[i]});
  if (levels.empty()) throw std::runtime_error("no level below the limit");
  const double series = species.limit_cm();
  std::vector<Level> added;
  for (int n = valence_shell(species.electrons()) + 1; n <= n_max; ++n) {
    const double binding = rz2 / (double(n) * n);
    // Binding falls as n grows, so once one shell lies at or above the cut, every higher shell
    // does too.
    if (series - binding >= top) break;
    const double outer = rz2 / ((n + 0.5) * (n + 0.5));
    const double inner = rz2 / ((n - 0.5) * (n - 0.5));
    double listed = 0.0;
    for (const Level& l : levels) {
      const double b = series - l.energy_cm;
      if (b >= outer && b < inner) listed += l.weight;
    }
    const double missing = 2.0 * species.parent_term_g * n * n - listed;
    // A shell that is already fully listed adds nothing rather than a negative weight.
    if (missing <= 0.0) continue;
    if (binding > series)
      throw std::runtime_error("hydrogenic shell below the ground level of " +
                               species_name(species.z, species.stage));
    added.push_back({series - binding, missing});
  }
  levels.insert(levels.end(), added.begin(), added.end());
  // The stable sort keeps listed levels ahead of an added level at equal energy.
  std::stable_sort(levels.begin(), levels.end(),
                   [](const Level& a, const Level& b) { return a.energy_cm < b.energy_cm; });
  return levels;
}

double partition_function(const std::vector<Level>& levels, double temperature) {
  const double c = hc_over_k / temperature;
  double u = 0.0;
  for (const Level& l : levels) u += l.weight * std::exp(-l.energy_cm * c);
  return u;
}

}  // namespace partition_tables
