// The isotope table of the molecular line-list reader: for each isotope
// number of the list (and, in some rows, the molecule) the ion index of the
// molecule, the mass numbers of its two atoms and the log10 of their
// fractional abundances.  The fractions are those the reader has always
// used, not today's values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pelmar {

struct IsotopeRow {
  std::int32_t nelion = 0;
  std::int32_t iso1 = 0;
  std::int32_t iso2 = 0;
  float x1 = 0.0f;
  float x2 = 0.0f;
};

// The row for isotope number `iso` of a molecule of species `code`; an
// `iso` below 1 or above 61 is taken as 1.  Empty for the numbers of 2 to 61
// that have no row.
std::optional<IsotopeRow> isotope_row(std::int32_t iso, float code);

// The text that labels isotope number `iso` in the line record: the number
// right-aligned in two characters and six blanks (" 1" to "60" for the
// table's labels, and likewise for any other number the two-column field
// holds).
std::array<char, 8> isolab(std::int32_t iso);

}  // namespace pelmar
