// Monochromatic radiative transfer.
#pragma once

namespace varnel7v {

// Solves the transfer equation of the current frequency on the model's
// depth grid, plane-parallel and static, with the source function
//   S = (1 - alpha) Sbar + alpha J  (ifscat = 1; any other value: S = Sbar),
// Sbar = (acont scont + aline sline) / (acont + aline) the thermal part and
// alpha = (sigmac + sigmal) / (acont + aline + sigmac + sigmal) the
// scattering fraction.  Reads optot, rhox (nrhox 2..99, rhox increasing;
// acont + aline > 0 at every depth), mus and the operators matxj, matxh;
// writes abtot (abtot, alpha) and taushj.taunu at every depth, and:
//   ifsurf = 1: the surface Eddington flux hnu(1);
//   ifsurf = 2: the emergent intensities surfi(1..nmu) at angle(1..nmu);
//   otherwise:  snu, jnu, hnu, jmins at every depth and knu(1) (pzero).
// Down to optical depth 20 S is iterated on a fixed grid of 51 optical
// depths with constant binary32 operators (Gauss-Seidel, at most 51
// sweeps); below it in the diffusion approximation.  Both iterations stop
// silently at their caps.
void trasol(int ifscat, int ifsurf);

}  // namespace varnel7v
