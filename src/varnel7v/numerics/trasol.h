// Monochromatic radiative transfer.
#pragma once

namespace varnel7v {

// The floor of the source function on the fixed grid, in the units of the
// source functions (erg cm-2 s-1 Hz-1 sr-1 for the Planck function), near
// the smallest normal binary32 number: where the thermal source function
// lies below it at every depth, the surface values are made by the floor,
// not by the model.
inline constexpr double source_function_floor = 1e-38;

// Solves the transfer equation of the current frequency in a static
// plane-parallel atmosphere on the model's depth grid, with the source
// function
//   S = (1 - alpha) Sbar + alpha J  (ifscat = 1; any other value: S = Sbar),
// where Sbar = (acont scont + aline sline) / (acont + aline) is the thermal
// part (LTE: the Planck function) and alpha = (sigmac + sigmal) / abtot the
// fraction of coherent isotropic scattering in the total opacity
// abtot = acont + aline + sigmac + sigmal (cm2/g).  The optical depth is the
// running integral of abtot over the column mass rhox (g/cm2).  Intensities
// come out in the units of the source functions; hnu is the Eddington flux
// H = (1/2) int I mu dmu, knu(1) the surface K = (1/2) int I mu^2 dmu.
//
// Reads optot, rhox (nrhox 2..99, rhox increasing, acont + aline > 0 at
// every depth), mus and the operators matxj, matxh; writes abtot (abtot,
// alpha) and taushj.taunu at every depth, and
//   ifsurf = 1: the surface flux hnu(1);
//   ifsurf = 2: the emergent intensities surfi(1..nmu) at angle(1..nmu);
//   otherwise:  snu, jnu, hnu, jmins at every depth and pzero.knu(1).
// Down to optical depth 20 S is iterated on a fixed grid of 51 optical
// depths with constant binary32 operators (Gauss-Seidel, at most 51
// sweeps; converges slowly when alpha approaches 1, and stops at the cap
// for photon destruction probabilities 1 - alpha below about 0.01); below
// it in the diffusion approximation, valid where the radiation field is
// nearly isotropic.  Both iterations stop silently at their caps.
// trasol_block.h gives the same surface results for many frequencies at
// once, without the records.
void trasol(int ifscat, int ifsurf);

}  // namespace varnel7v
