// The physical constants of the generator: those shared by the opacity-table
// generators (CODATA 2018), in the generator's namespace.
#pragma once

#include "opacity_physics/constants.h"

namespace ktab_gen {
using namespace opacity_physics;
}  // namespace ktab_gen
