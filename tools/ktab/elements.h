// The start composition: atomic masses and default abundances of H to Es.
#pragma once

#include <string>

namespace ktab_gen {

inline constexpr int element_count = 99;

struct Element {
  const char* symbol;  // as in the level-file names, e.g. "Fe"
  double mass_amu;
  double abundance;    // number fraction for H and He, log10 of it otherwise
};

// Element Z (1..99).
const Element& element(int z);

// Number fraction of all nuclei: the abundance itself for H and He,
// 10^abundance for the others (-20 marks an absent element; the fractions are
// not renormalized).
double number_fraction(int z);

// Mean mass per nucleus in amu: sum of number fraction times atomic mass.
double mean_mass_per_nucleus();

}  // namespace ktab_gen
