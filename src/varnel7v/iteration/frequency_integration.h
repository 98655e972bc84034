// The frequency integrals of the model iteration.
//
// The routines that integrate over frequency (the temperature correction,
// radiation pressure, the Rosseland mean and the hydrogen statistical
// equilibrium) share one calling protocol, routine(mode, rcowt):
//   mode 1  before the frequency loop: clear the sums (rcowt 0.0);
//   mode 2  after the opacities and the transfer solution of a frequency
//           point (or of one opacity step of nonzero weight): add the
//           solution with weight rcowt = frequency weight x step weight
//           (Hz); made only when the run solves the whole atmosphere
//           (ifsurf <= 0);
//   mode 3  after the loop: turn the sums into results (rcowt 0.0).
// Every mode other than 2 or 3 acts as mode 1.
#pragma once

#include <cstdint>

namespace varnel7v {

enum class IntegrationMode { clear, add, finish };

constexpr IntegrationMode integration_mode(std::int32_t mode) {
  if (mode == 2) return IntegrationMode::add;
  if (mode == 3) return IntegrationMode::finish;
  return IntegrationMode::clear;
}

}  // namespace varnel7v
