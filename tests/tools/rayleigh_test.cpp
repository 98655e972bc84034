// The Rayleigh scattering amplitude of ground-state hydrogen of the table
// generator against the Dalgarno-Lewis polarizability and the sum rules.
#include "opacity_physics/rayleigh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "opacity_physics/hydrogenic.h"
#include "support/hydrogen_atom.h"

namespace {

namespace exact = test_support::hydrogen;
using opacity_physics::rayleigh_amplitude;

// Below Lyman alpha R = -omega^2 alpha(omega), omega = x/2 Hartree.
TEST(RayleighAmplitude, MatchesTheDalgarnoLewisPolarizability) {
  for (double x : {0.05, 0.18, 0.4, 0.6, 0.7}) {
    const double omega = x / 2;
    const double expected = -omega * omega * exact::polarizability(omega);
    const std::complex<double> r = rayleigh_amplitude(x);
    EXPECT_NEAR(r.real() / expected, 1.0, 2e-6) << x;
    EXPECT_EQ(r.imag(), 0.0) << x;
  }
}

// Far below the lines: the static polarizability 9/2 and the next Cauchy
// moment S(-4) = 319/12 (atomic units).
TEST(RayleighAmplitude, CauchySeriesAtLowFrequency) {
  const double x = 1e-3, omega = x / 2;
  const double series = 4.5 + 319.0 / 12.0 * omega * omega;
  EXPECT_NEAR(rayleigh_amplitude(x).real() / (-omega * omega * series), 1.0, 1e-9);
}

// Oscillator strengths of the series and continuum sum to 1.
TEST(RayleighAmplitude, OscillatorStrengthsSumToOne) {
  double lines = 0.0;
  for (int n = 200000; n >= 2; --n) lines += opacity_physics::lyman_oscillator_strength(n);
  double continuum = 0.0;  // midpoint rule in u = 1/y
  const int steps = 200000;
  for (int i = 0; i < steps; ++i) {
    const double u = (i + 0.5) / steps, y = 1 / u;
    continuum += static_cast<double>(opacity_physics::lyman_oscillator_density(y)) * y * y / steps;
  }
  EXPECT_NEAR(lines, 0.5650, 1e-4);
  EXPECT_NEAR(lines + continuum, 1.0, 1e-6);
  // f(1s-2p) = 2^13 / 3^9
  EXPECT_NEAR(opacity_physics::lyman_oscillator_strength(2), 8192.0 / 19683.0, 1e-15);
}

// At high frequency the atom scatters like a free electron; across the edge
// the amplitude is continuous (the density of the series joins the
// continuum's).
TEST(RayleighAmplitude, ApproachesThomsonAndIsContinuousAtTheEdge) {
  EXPECT_NEAR(std::norm(rayleigh_amplitude(50.0)), 1.0, 4e-3);
  EXPECT_NEAR(std::norm(rayleigh_amplitude(1.0)), std::norm(rayleigh_amplitude(1.0 + 1e-6)), 1e-4);
  // the imaginary part is -pi x (df/dy) / 2, at the edge pi 2^6 / (3 e^4)
  EXPECT_NEAR(rayleigh_amplitude(1.0).imag(), -exact::pi * 64.0 / (3.0 * std::exp(4.0)), 1e-12);
}

}  // namespace
