// How the line opacity splits into absorption and scattering, the
// departure-coefficient correction of the line source function, and the
// line opacities that join a line at its centre, per depth.
#pragma once

#include <array>

#include "lumora/control_card.h"
#include "lumora/frequency.h"
#include "lumora/point_columns.h"
#include "varnel7v/records/limits.h"

namespace lumora {

using DepthValues = std::array<double, varnel7v::max_depth>;

struct LineSource {
  int nrhox = 0;
  // Fraction of the line opacity treated as scattering: exp(-rhox/rhoxj).
  DepthValues fscat{};
  // Ratio of lower to upper departure coefficients in the line source
  // function; 1 in thermal equilibrium.
  DepthValues bfudge{};
  // The hydrogen-line and extra-line opacities with their source
  // functions, added at every line centre (nothing in this program sets
  // them: they keep their start values).
  DepthValues ahline{}, shline{}, axline{}, sxline{};
};

// Forms the line source of the model in the records from the card
// (refusing a negative scale `rhoxj`, which would make the fraction exceed
// 1 and the line absorption negative).
LineSource make_line_source(const ControlCard& card);

// Dumps `fscat` and `bfudge` on the listing, labelled "FSCAT " and "BFUDGE".
void dump_line_source(const LineSource& source);

// Splits a grid point's line opacity per gram (asynth, per depth) into
// absorption and scattering and sets the line source function: the Planck
// function with the departure-coefficient factor bfudge.
void set_line_opacity(const std::array<float, varnel7v::max_depth>& asynth,
                      const LineSource& source, const Thermal& thermal,
                      const PointColumns& point);

// The same at a line's centre, with its own centre opacity alinec and the
// hydrogen-line and extra-line opacities beside it: the line source
// function is the absorption-weighted mean of the three, or the Planck
// function where there is no line absorption.
void set_line_centre_opacity(const std::array<float, varnel7v::max_depth>& alinec,
                             const LineSource& source, const Thermal& thermal,
                             const PointColumns& point);

}  // namespace lumora
