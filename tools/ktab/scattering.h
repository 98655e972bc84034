// Continuum scattering cross-sections.
#pragma once

namespace ktab_gen {

// Rayleigh scattering by hydrogen in its ground state, cm^2 per atom:
// Dalgarno's (1962) fit sigma = 5.799e-13 / L^4 + 1.422e-6 / L^6 + 2.784 / L^8
// with L the wavelength in Angstrom, valid longward of about 1300 A; at shorter
// wavelengths (beyond the validity, near and above the Lyman lines, where
// hydrogen bound-free absorption dominates wherever neutral hydrogen is
// abundant) the 1300 A value is kept.
double hydrogen_rayleigh(double nu);

// Thomson scattering by free electrons: sigma_T = 6.6524587e-25 cm^2 per
// electron (non-relativistic; Compton corrections are below 1e-3 at 1e5 K).
double thomson();

}  // namespace ktab_gen
