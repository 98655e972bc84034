// The frequency record at a wavelength, with the thermal source functions.
#pragma once

namespace lumora {

// Sets `freq`, `freqlg` and per depth `ehvkt`, `stim` and the Planck
// function `bnu` of the record `freq` at `wave` (nm); clears the line
// opacities of `optot` and makes both its source functions `bnu`.
void set_frequency(double wave);

}  // namespace lumora
