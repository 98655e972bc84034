// Statistical equilibrium of hydrogen (levels 1 to 6) and of H-minus.
//
// Hydrogen: levels 1 to 8 exchange electrons by collisions (ionization of
// level n at 2.2e-8 n^3 / sqrt(I/kT) exp(-I/(n^2 kT)) cm3 s-1, I the
// ionization energy of the ground level; excitation i -> k at
// 2.186e-10 f_ik / (dE/I)^2 x0 sqrt(T) (E1(x0) + 0.148 x0 E5(x0)) cm3 s-1,
// x0 = dE/kT, with the absorption oscillator strengths f_ik; de-excitation
// by detailed balance); levels 2 to 6 are photoionized by the mean intensity
// and recombine radiatively; levels 7, 8 and the continuum keep their
// equilibrium populations.  Level 1 has no radiative rates (its continuum
// is taken to be in radiative detailed balance).  In departure
// coefficients b the rate equations of level i read
//   b_i (R_ik + sum_k C_ik) - sum_{k<=6, k!=i} C_ik b_k
//       = R_ki + C_i,cont + C_i7 + C_i8,
// with R_ik = int 4 pi J sigma / (h nu) dnu and
// R_ki = int 4 pi sigma / (h nu) exp(-h nu/kT) (J + 2 h nu^3 / c^2) dnu,
// so b = 1 whenever J is the Planck function.
// H-minus: photodetachment against radiative attachment, with electron
// collisional detachment, associative detachment with neutral hydrogen and
// charge exchange with protons.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// ---- state-free parts ----------------------------------------------------

// The H-minus photodetachment cross-section (cm2) at frequency freq (Hz):
// 0 at and below the threshold 1.8259e14 Hz (0.755 eV), a fit from there
// to 2.111e14 Hz and a polynomial in 1/freq above; about 4e-17 cm2 at its
// maximum near 850 nm.
double hminus_photodetachment(double freq);

// Electron collision rates (s-1) among hydrogen levels 1..8 at temperature
// t (K), kT tkev (eV) and electron density xne (cm-3): [i][k] for i != k
// the rate from level i+1 to level k+1, [i][i] the ionization rate of
// level i+1.
using HydrogenCollisions = std::array<std::array<double, 8>, 8>;
HydrogenCollisions hydrogen_collision_rates(double t, double tkev, double xne);

// The departure coefficients of levels 1..6 from the rate equations, with
// the radiative sums of the depth: qradik (photoionization), qradki
// (recombination), per level 1..6.  Levels 7, 8 and the continuum at 1.
// A rate that is no number, or a level without any rate (no electrons and,
// for level 1 or in the dark, no radiation), gives six NaNs, without a
// solution.
std::array<double, 6> hydrogen_departures(const HydrogenCollisions& qcoll,
                                          const std::array<double, 6>& qradik,
                                          const std::array<double, 6>& qradki);

// The H-minus collision rates (s-1): electron detachment, associative
// detachment with neutral hydrogen in its ground level (b1: its departure
// coefficient, xnfph1: the number density of neutral hydrogen over its
// partition function), charge exchange with protons (xnfph2).
struct HminusCollisions {
  double qelect = 0.0;
  double qassoc = 0.0;
  double qcharg = 0.0;
};
HminusCollisions hminus_collision_rates(double t, double xne, double b1,
                                        double xnfph1, double xnfph2);

// ---- the frequency sums -----------------------------------------------------

// Per depth, since the clearing call: the photoionization, recombination
// and recombination-temperature-derivative sums of hydrogen levels 1..6
// ([level][depth]; level 1 stays 0) and of H-minus, and the temperatures at
// the clearing call.
struct StateqCache {
  depth_array told{};
  level_arrays<6> qradik{};
  level_arrays<6> qradki{};
  level_arrays<6> dqrad{};
  depth_array qrdhmk{};
  depth_array qrdkhm{};
  depth_array dqrd{};
};

inline StateqCache stateq_cache;

// The radiation field of one frequency point at the model's depths, and the
// cross-sections of hydrogen levels 2..6 (hcont[0..4], cm2) and of H-minus.
struct RatePoint {
  double freq = 0.0;   // Hz
  double rcowt = 0.0;  // weight, Hz
  std::array<double, 5> hcont{};
  double hminbf = 0.0;
  int n = 0;
  std::span<const double> jnu, ehvkt, hkt, t;
};

// Adds one frequency point to the sums: with w = 4 pi / h rcowt / freq,
// photoionization w J sigma, recombination w exp(-h nu/kT) (J + 2 h nu^3 /
// c^2) sigma and its derivative over T (through exp(-h nu/kT)).
void add_rate_point(const RatePoint& point, StateqCache& sums);

// ---- the routine -----------------------------------------------------------

// stateq(mode, rcowt) in the frequency-integration protocol
// (frequency_integration.h).
//   mode 1  keeps the temperatures temp.t and clears the sums.
//   mode 2  reads freq (freq, ehvkt), taushj (jnu), temp (t, hkt) and adds
//           the point, with the hydrogenic cross-sections of coulx.
//   mode 3  corrects the recombination and attachment sums linearly to the
//           temperatures now in temp (those after the temperature
//           correction), reads temp (t, tkev), state (xne), bhyd (bhyd of
//           level 1 from the last solution, xnfph), and writes the
//           departure coefficients bhyd(1..6) and bmin per depth.  It
//           prints the H-minus rows and the hydrogen table always, their
//           headings and the rate table as the print level asks.  A
//           coefficient that comes out as no number or not positive is not
//           stored: the depth keeps its previous value, and standard error
//           says so.
void stateq(std::int32_t mode, double rcowt);

}  // namespace varnel7v
