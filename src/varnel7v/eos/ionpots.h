// The ionization potentials of the record `potion` are constants of the
// program (records/potion.h); `ionpots` is the routine that carries them and
// does nothing when called.
#pragma once

#include "varnel7v/records/potion.h"

namespace varnel7v {

inline void ionpots() {}

}  // namespace varnel7v
