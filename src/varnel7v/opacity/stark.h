// Stark-broadened absorption of one hydrogen line n -> m.
//
// The profile is the quasi-static distribution of the ion field (Holtsmark
// 1919, Ann. Phys. 363, 577) with a correction for electron impacts.  The
// field is measured in units of the normal field strength
//   F0 = 1.25e-9 Ne^(2/3)   (e.s.u., Ne in cm-3; exactly 2.61 e Ne^(2/3)
//                           would be 1.2536e-9),
// and the distance from the line centre in units of the splitting at F0,
// beta = dlambda / (F0 K(n,m)), dlambda in Angstrom and K(n,m) the Stark
// constant of the line (Angstrom per unit field):
//   core       (beta <= 20):  P(beta) = 8 / (80 + beta^3), which integrates
//                             to about 1;
//   far wing   (beta >  20):  P(beta) = 1.5 beta^(-5/2), the Holtsmark
//                             asymptote, raised by the ion-quadrupole
//                             correction (at most 25 %);
// both times the ratio of quasi-static plus impact broadening to the
// quasi-static one.  There is no Doppler core: the profile is meant for the
// strong lines of dense layers, where Stark broadening dominates the whole
// line; in thin, hot layers its centre is too high and too narrow.
//
// The absorption cross-section per atom of the lower level (cm2), stimulated
// emission not included, is
//   sigma = 0.0265384 f(n,m) P(beta) dbeta/dnu,   0.0265384 ~ pi e^2 / m c,
// with the oscillator strength f(n,m) of the displaced Stark components:
// the undisplaced central components are left out (Lyman alpha has f/3).
// Tabulated for n = 1..4 and m - n = 1..10 (the Stark constants for m - n
// up to 5); beyond, scaled from the last tabulated value.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// The normal field strength F0 per depth, for the temperature structure
// `itemp1`.  Empty until the first call.
struct StarkCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  depth_array f0{};
};

inline StarkCache stark_cache;

// The values of line n -> m at one frequency that do not depend on depth.
struct StarkLine {
  double mm = 0.0;       // m^2
  double xx = 0.0;       // (n/m)^2
  double del = 0.0;      // |freq - line frequency| (Hz)
  double dlambda = 0.0;  // 2.99792458e18 / line frequency^2 (Angstrom/Hz)
  double knm = 0.0;      // Stark constant
  double strength = 0.0; // 0.0265384 f(n,m)
  double mmdel = 0.0;    // m^2 del
  double y2num = 0.0;    // 6.202597546689503e-9 del^2
  double wing = 0.0;     // 2 m^2 ryd / del
  double sqrt_wing = 0.0;
};

// The line n -> m (1 <= n <= 4, m > n) at frequency `freq` (Hz).  Level
// numbers may be as large as the hydrogen-line source's cap (about 1e9):
// their squares are formed in double precision.
StarkLine stark_line(std::int32_t n, std::int32_t m, double freq);

// The cross-section (cm2) of `line` at a depth with normal field f0, electron
// density xne (cm-3) and h/kT `hkt` (s).  Without electrons (f0 = 0) the
// profile has no width and the cross-section away from the centre is its
// limit 0 (the formula would give 0 x infinity).
double stark_absorption(const StarkLine& line, double f0, double xne,
                        double hkt);

// The normal field strength per depth of the current model (records temp,
// state, rhox), recomputed when itemp has changed since the last call.
const depth_array& stark_field();

// The routine: the cross-section of line n -> m at depth point j (1 = top)
// for the current frequency (record freq).
double stark(std::int32_t n, std::int32_t m, std::int32_t j);

}  // namespace varnel7v
