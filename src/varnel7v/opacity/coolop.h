// The COOL group of low-temperature absorbers: the neutral light metals
// C I, Mg I, Al I, Si I, Fe I, CH and OH photodissociation and
// collision-induced H2, summed into ops.acool.
#pragma once

#include <cstdint>

namespace varnel7v {

void coolop();

}  // namespace varnel7v
