// Estimates of the damping constants that a line list leaves blank.  All
// in binary32, as the line files carry them.
#pragma once

#include "orvik/line_class.h"

namespace orvik {

// A damping constant and its log10.
struct Damping {
  float gamma = 0.0f;
  float log = 0.0f;
};

// Classical radiative damping of a line at `wlvac` nm: 2.223e13 / wlvac^2
// per second.
Damping radiative_estimate(double wlvac);

// Stark broadening from the effective quantum number of the upper level,
// whose energy `eup` lies `pot` - `eup` below the ion's limit; fixed for a
// molecule (code >= 100).
Damping stark_estimate(float code, const Ion& ion, float pot, float eup);

// Van der Waals broadening from the mean square radii <r^2> of the two
// levels in the hydrogenic approximation; fixed for a molecule.  A level
// that does not lie below the ion's limit (or an ion whose limit is not
// known, `pot` 0) takes the default effective quantum number of 5, the
// lower level as the upper.  When the upper level's radius does not exceed
// the lower one's, the upper is taken as twice the lower, so that equal
// level energies still give a finite constant.
Damping van_der_waals_estimate(float code, const Ion& ion, float pot,
                               float eup, float elo, bool continuum);

}  // namespace orvik
