// Partition functions summed level by level, with the departure
// coefficients of the population records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The fourteen species whose partition functions the ionization balance
// sums explicitly, weighting each of their lowest levels with its departure
// coefficient.
// clang-format off
enum class ExplicitSpecies : std::int32_t {
  h1, he1, he2, b1, c1, c2, o1, na1, mg1, mg2, al1, si1, si2, k1
};
// clang-format on
inline constexpr int explicit_species_count = 14;

// What the ionization balance needs to know of a species.
struct ExplicitSpeciesInfo {
  std::int32_t column;  // its column of the packed partition-function table
  std::int32_t levels;  // levels weighted with departure coefficients
  // The hydrogenic completion of the levels between e_cut (cm-1 below the
  // ionization limit) and the lowered limit: `corrected` false for none;
  // `weight` the weight of the completion, 0 meaning the g of the species'
  // packed-table column.
  bool corrected;
  double e_cut;
  std::int32_t weight;
};

const ExplicitSpeciesInfo& explicit_species_info(ExplicitSpecies s);

// The species whose packed-table column is `column`, if any.
std::optional<ExplicitSpecies> explicit_species_of_column(std::int32_t column);

// The departure coefficients of one species at one depth: b(i) for level i
// (1-based) is levels[i - 1][depth]; an empty `levels` gives 1 for every
// level (LTE).
struct LevelCoefficients {
  std::span<const depth_array> levels;
  std::int32_t depth = 0;  // 0-based
  double operator()(int i) const {
    return levels.empty() ? 1.0 : levels[i - 1][depth];
  }
};

// The partition function of species `s` at hckt = hc/kT (cm) with the
// departure coefficients `b`:
//   U = b(1) x ground term + sum_{i=2..K} g_i b(i) e(E_i) + lumped terms,
// e(E) = exp(-E hckt), E in cm-1.  The ground term is the ground level's
// weight, or for a ground term split into fine-structure levels the sum of
// their weights times e(E), so b(1) = 0 removes the whole ground term.  The
// lumped terms stand for groups of higher levels at fixed weights and are
// not weighted.  Terms are added in a fixed order (ground, levels 2..K,
// lumped).  No hydrogenic completion: the ionization balance adds it for
// the species whose info says `corrected`.
//
// Level energies and weights are laboratory values of the lowest terms;
// with every b = 1 the sums agree with full level sums (Barklem & Collet
// 2016, A&A 588, A96) to 3e-4 at 3000 K, and at 5000 K for all but Na I
// and K I, whose higher levels are left to the completion.
double explicit_level_sum(ExplicitSpecies s, double hckt, LevelCoefficients b);

}  // namespace varnel7v
