// Bound-free absorption of neutral helium.
#pragma once

#include <vector>

#include "levels.h"

namespace ktab_gen {

// He I photoionization from its listed levels at one temperature, per
// (He I number density / partition function), without stimulated emission,
// cm^2:
// - ground level 1s2 1S: the fit sigma = a [b x^-s + (1 - b) x^-(s+1)],
//   x = nu / nu_edge, a = 7.83e-18 cm^2, b = 1.66, s = 2.05 (Osterbrock &
//   Ferland, Astrophysics of Gaseous Nebulae, 2006, Table 2.1), good to ~10 %
//   up to a few times the edge;
// - excited levels: hydrogen-like, Kramers' cross-section with the bound-free
//   Gaunt factor for core charge 1 and the effective quantum number
//   n* = sqrt(Ry / (I - E)) of the level (the excited levels of He I are
//   nearly hydrogenic; the error is largest, tens of per cent, for 2s 3S and
//   2s 1S).
class HeliumBoundFree {
 public:
  HeliumBoundFree(const Stage& he1, double t);
  double operator()(double nu) const;

 private:
  const Stage* he1_;
  std::vector<double> boltzmann_;  // g exp(-E/kT) per level
};

}  // namespace ktab_gen
