// Line opacity from opacity distributions, and the extra line and continuum
// sources.
#pragma once

#include <cstdint>

namespace varnel7v {

// Step n of the opacity distribution at the current frequency into
// ops.alines; sets nsteps and stepwt, the weight of step n.
void linop(std::int32_t n, std::int32_t& nsteps, double& stepwt);
// The line scattering of the opacity-distribution steps.
void linsop(std::int32_t n, std::int32_t& nsteps, double& stepwt);
// The extra sources: lines, line scattering, continuum, continuum scattering.
void xlinop();
void xlisop();
void xconop();
void xsop();

}  // namespace varnel7v
