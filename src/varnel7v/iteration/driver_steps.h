// The state-free steps of the model-iteration driver: the frequency and
// weight of a point of the set, the gas pressure of hydrostatic
// equilibrium, the merging of opacity steps, whether a frequency can carry
// flux, the temperature counter, and the checks that keep a bad deck or a
// broken model from being iterated, listed or punched as if it were good.
#pragma once

#include <cstdint>
#include <span>

#include "varnel7v/records/freset.h"

namespace varnel7v {

// Frequency (Hz) and integration weight (Hz) of point nu of the set:
//   tabulated set (ifwave 0): freset(nu), rcoset(nu);
//   equal steps in frequency (ifwave != 0, wbegin > 1e10 Hz):
//     freq = wbegin + (nu - nulo) deltaw, rco = deltaw (with its sign);
//   equal steps in wavelength (otherwise, nm):
//     wave = wbegin + (nu - nulo) deltaw, freq = 2.99792458e17 / wave,
//     rco = |deltaw / wave x freq|.
// `nu` must lie in 1..500 for a tabulated set.
struct FrequencyPoint {
  double freq = 0.0;
  double rco = 0.0;
};
FrequencyPoint frequency_point(const FresetRecord& set, std::int32_t nu);

// The first point of nulo..nuhi (nulo alone when nuhi < nulo) whose
// frequency is not a positive finite number (an unset entry of a tabulated
// set, an equal-step range that reaches zero) or whose weight is not
// finite; nu 0 when every point can be iterated.  A tabulated set with nulo
// or nuhi outside 1..500 is refused at the first such index.
struct SetFault {
  enum Kind { none, index, frequency, weight };
  Kind kind = none;
  std::int32_t nu = 0;
  double value = 0.0;  // the frequency or weight refused
};
SetFault frequency_set_fault(const FresetRecord& set);

// The pressures of hydrostatic equilibrium from the column mass, depth by
// depth: ptotal = grav rhox + pzero and p = grav rhox - prad - pturb - pcon.
// Stops at the first depth whose gas pressure is not positive (or not a
// number) and returns it (1-based; its ptotal and p are written, the depths
// below are not touched); 0 when every depth is good.
std::int32_t gas_pressures(double grav, double pzero, double pcon,
                           std::span<const double> rhox,
                           std::span<const double> prad,
                           std::span<const double> pturb,
                           std::span<double> ptotal, std::span<double> p);

// Whether the opacity steps left at a point are merged into one that reuses
// the continuum solution, from the residuals flux / continuum of the step
// just solved: residc(1) > 0.9995, or, for a surface spectrum (ifsurf > 0),
// residc(1) > 0.998, or, for the whole atmosphere, residc(j) >= 0.998 at
// every depth of `residc` (a ratio that is not a number does not hold the
// merge back).
bool merge_remaining_steps(std::span<const double> residc, std::int32_t ifsurf);

// The weight of the merged step: what the steps solved left of 1, and 0
// when that is below 1e-4 (negative remainders included).
double merged_step_weight(double sumwt);

// Whether a frequency can carry flux through the transfer: its Planck
// function `bnu` (at the model's depths) reaches the floor of the
// transfer's source function, source_function_floor, at some depth.  Below
// it at every depth the fluxes of the frequency are made by the floor, and
// a set of such frequencies gives the temperature correction nothing to
// correct.
bool carries_flux(std::span<const double> bnu);

// The temperature counter after the start of iteration `iteration`: raised
// by the iteration number (so 1, 3, 6, 10, ... within a deck), modulo 2^32
// and passing over 0, so that it repeats only after 2^32 - 1 steps and
// never takes the value 0 that caches start from.
std::int32_t next_itemp(std::int32_t itemp, std::int32_t iteration);

// What is wrong with a model that must not be listed or punched as a good
// one: a temperature that is not positive or not a number, a column mass
// that is not finite or does not increase.  depth 0 when nothing is.
struct ModelFault {
  enum Kind { none, temperature, column_mass };
  Kind kind = none;
  std::int32_t depth = 0;  // 1-based
  double value = 0.0;
};
ModelFault model_fault(std::span<const double> t, std::span<const double> rhox);

// The first depth where the true absorption acont + aline cannot enter
// the transfer: not positive (or not a number), where it would divide 0 by
// 0, or infinite, where the optical depths below it would all be infinite.
// depth 0 when every depth is good.
struct AbsorptionFault {
  enum Kind { none, not_positive, infinite };
  Kind kind = none;
  std::int32_t depth = 0;  // 1-based
  double value = 0.0;      // acont + aline there
};
AbsorptionFault absorption_fault(std::span<const double> acont,
                                 std::span<const double> aline);

// A transfer solution whose surface values (the flux, or the intensities of
// the directions) are not all finite numbers, and the first depth whose
// optical depth taunu is not a finite number above that of the depth
// before it (above 0 at depth 1): where an opacity jump of many decades
// makes the optical depth repeat in binary64 and the solution divides
// infinity by infinity.  depth 0 when the optical depth increases at every
// depth.
struct TransferFault {
  bool found = false;
  double value = 0.0;      // the first surface value that is not finite
  std::int32_t depth = 0;  // 1-based
  double taunu = 0.0;      // its optical depth
};
TransferFault transfer_fault(std::span<const double> surface,
                             std::span<const double> taunu);

}  // namespace varnel7v
