// The COOL group of low-temperature absorbers: the neutral light metals
// C I, Mg I, Al I, Si I (light_metals.h), Fe I (fe1op.h), CH and OH
// photodissociation (chop.h) and collision-induced H2 (h2collop.h), summed
// into ops.acool per gram:
//   acool = ac1 + amg1 + aal1 + asi1 + afe1
//         + (chop xnfpch + ohop xnfpoh) (1 - exp(-h nu/kT)) / rho + ah2coll.
// The metals keep their own absorption and source function in their
// element records (the continuum source function weights them); CH, OH and
// H2 enter acont through acool only, with no source-function term.
//
// Records read: those of the members, and choh (xnfpch, xnfpoh), freq
// (stim), state (rho), rhox (nrhox).  Written: the members' arrays
// (ac1, sc1, amg1, smg1, aal1, sal1, asi1, ssi1, afe1, sfe1, freq.waveno)
// and ops.acool at depths 1..nrhox.
#pragma once

namespace varnel7v {

void coolop();

}  // namespace varnel7v
