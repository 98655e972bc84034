/*
 * Converts a wavelength to a frequency and derives, per depth, exp(-h nu / kT), one minus it, and
 * the Planck function. It also resets that point's line and source columns. point_fault screens a
 * wavelength so that these values stay finite before set_frequency runs.
 */
#include "lumora/frequency.h"

#include <cmath>

#include "common/powers.h"
#include "common/value_text.h"
#include "varnel7v/records/constants.h"

namespace lumora {

namespace {

bool positive_finite(double x) { return x > 0.0 && std::isfinite(x); }

// 2h/c^2 nu^3 in units of 1e45 Hz^3 at frequency `freq` (Hz).
double planck_factor(double freq) {
  // Scaling by 1e15 before cubing keeps the cube near one. Example: 6e14 Hz gives a cube factor of
  // 0.216.
  return varnel7v::constants::planck_coefficient * common::ipow(freq / 1e15, 3);
}

}  // namespace

double frequency_at(double wave) {
  return varnel7v::constants::c_light_nm / wave;
}

PointFault point_fault(double wave) {
  if (!positive_finite(wave)) return PointFault::wavelength;
  // One test covers both an overflowing frequency and an overflowing cube, since either makes the
  // factor infinite.
  if (!std::isfinite(planck_factor(frequency_at(wave)))) {
    return PointFault::frequency;
  }
  return PointFault::none;
}

std::string point_fault_text(PointFault fault, double wave) {
  switch (fault) {
    case PointFault::none: break;
    case PointFault::wavelength:
      return common::value_fault("the wavelength", wave, "nm",
                                 "is not a positive finite number");
    case PointFault::frequency:
      return "the frequency at " + common::number_text(wave) + " nm, " +
             common::number_text(frequency_at(wave)) +
             " Hz, is too high for the Planck function";
  }
  // Only reached for none, which gives an empty text.
  return {};
}

void set_frequency(double wave, const std::array<double, varnel7v::max_depth>& hkt,
                   int n, Thermal& thermal, const PointColumns& point) {
  const double freq = frequency_at(wave);
  // The products and the quotient are taken from left to right.
  const double coefficient = planck_factor(freq);
  for (int j = 0; j < n; ++j) {
    thermal.ehvkt[j] = std::exp(-freq * hkt[j]);
    thermal.stim[j] = 1.0 - thermal.ehvkt[j];
    // Dividing by stim makes bnu the Planck function in the factor's units.
    thermal.bnu[j] = coefficient * thermal.ehvkt[j] / thermal.stim[j];
    const std::ptrdiff_t at = j * point.stride;
    // Line opacities start at zero and both source functions at bnu, so a point that no line
    // reaches keeps thermal values.
    point.aline[at] = 0.0;
    point.sigmal[at] = 0.0;
    point.sline[at] = thermal.bnu[j];
    point.scont[at] = thermal.bnu[j];
  }
}

}  // namespace lumora
