// How the line opacity splits into absorption and scattering, and the
// departure-coefficient correction of the line source function, per depth.
#pragma once

#include <array>

#include "lumora/control_card.h"
#include "varnel7v/records/limits.h"

namespace lumora {

struct LineSource {
  // Fraction of the line opacity treated as scattering: exp(-rhox/rhoxj).
  std::array<double, varnel7v::max_depth> fscat{};
  // Ratio of lower to upper departure coefficients in the line source
  // function; 1 in thermal equilibrium.
  std::array<double, varnel7v::max_depth> bfudge{};
};

inline LineSource line_source;

// Forms `fscat` and `bfudge` from the card and the model's departure
// coefficients (refusing a negative scale `rhoxj`, which would make the
// fraction exceed 1 and the line absorption negative).
void make_line_source(const ControlCard& card);

// Dumps both arrays on the listing, labelled "FSCAT " and "BFUDGE".
void dump_line_source();

}  // namespace lumora
