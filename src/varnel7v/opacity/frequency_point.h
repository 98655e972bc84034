// The frequency record of one frequency point.
#pragma once

namespace varnel7v {

// Fills record freq for the frequency point `frequency` (Hz) at depths
// 1..rhox.nrhox (at most the record's 99), as the model iteration does before the opacities and the
// transfer solution of every point:
//   freq = frequency, freqlg = ln freq, waveno = freq / 29979245800 (cm-1),
//   ehvkt = exp(-freq hkt), stim = 1 - ehvkt,
//   bnu = 0.0147439 (freq / 1e15)^3 ehvkt / stim
// (the Planck function in erg s-1 cm-2 Hz-1 sr-1; the cube by the
// integer-power rule, the products in that order).  Reads temp.hkt.
void set_frequency_point(double frequency);

}  // namespace varnel7v
