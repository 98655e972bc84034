// Line profiles, normalised to 1 at the line centre.
#pragma once

#include "recipe.h"

namespace synthfix {

// The Voigt function H(a, v): the Gaussian exp(-v^2) folded with a Lorentz
// profile of damping parameter a, H(0, v) = exp(-v^2).
double voigt_h(double a, double v);

// The profile of `line` at wavelength `wave`, 1 at the centre (`peak`
// must hold the unnormalised centre value, set by set_peak).
void set_peak(Line& line);
double profile_at(const Line& line, double wave);

}  // namespace synthfix
