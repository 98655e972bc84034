// The frequency of a point and its thermal source functions.
#pragma once

#include <array>
#include <string>

#include "lumora/point_columns.h"
#include "varnel7v/records/limits.h"

namespace lumora {

// The frequency (Hz) at `wave` (nm).
double frequency_at(double wave);

// What keeps a point at `wave` (nm) from being solved: a wavelength that
// is not a positive finite number, or one so short that the frequency
// there, or its cube in the Planck function, overflows (the Planck
// function and the spectrum would be NaN).
enum class PointFault { none, wavelength, frequency };
PointFault point_fault(double wave);

// The fault in words, with the wavelength and, for `frequency`, the
// frequency refused.
std::string point_fault_text(PointFault fault, double wave);

// Per depth at one frequency: exp(-h freq / kT), 1 minus it, and the
// Planck function.
struct Thermal {
  std::array<double, varnel7v::max_depth> ehvkt;
  std::array<double, varnel7v::max_depth> stim;
  std::array<double, varnel7v::max_depth> bnu;
};

// The thermal values at `wave` (nm) for the n depths with h/kT `hkt`; in
// the point's columns the line opacities cleared and both source
// functions the Planck function.
void set_frequency(double wave, const std::array<double, varnel7v::max_depth>& hkt,
                   int n, Thermal& thermal, const PointColumns& point);

}  // namespace lumora
