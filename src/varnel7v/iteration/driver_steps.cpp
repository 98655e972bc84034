/*
 * Implements the driver's small checks and computations over plain values and spans: each function
 * reads only its arguments and writes only through its output spans, so the driver may call them
 * in any order. frequency_set_fault walks the set through frequency_point itself, so it checks
 * exactly the frequencies and weights the iteration will use. The fault finders return the first
 * bad index, 1-based, and a default-constructed result when nothing is wrong.
 */
#include "varnel7v/iteration/driver_steps.h"

#include <cmath>
#include <cstddef>

#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/constants.h"

namespace varnel7v {

namespace {

// Above this the equal steps of WAVELENGTH are frequencies in Hz.
constexpr double frequency_steps_above = 1e10;

}  // namespace

// A wavelength set with wbegin 500 nm, deltaw 10 and nulo 1 gives at nu 3 wave 520 nm, freq c/520
// and rco 10/520 x freq; the absolute value keeps that weight positive for a negative deltaw,
// unlike the frequency branch.
FrequencyPoint frequency_point(const FresetRecord& set, std::int32_t nu) {
  FrequencyPoint point;
  if (set.ifwave == 0) {
    point.freq = set.freset[nu - 1];
    point.rco = set.rcoset[nu - 1];
  } else if (set.wbegin > frequency_steps_above) {
    point.freq = set.wbegin + (nu - set.nulo) * set.deltaw;
    point.rco = set.deltaw;
  } else {
    const double wave = set.wbegin + (nu - set.nulo) * set.deltaw;
    point.freq = constants::c_light_nm / wave;
    point.rco = std::fabs(set.deltaw / wave * point.freq);
  }
  return point;
}

SetFault frequency_set_fault(const FresetRecord& set) {
  // Taking the larger end makes an empty or reversed range check nulo alone, so the loop below
  // runs at least once.
  const std::int32_t last = set.nuhi > set.nulo ? set.nuhi : set.nulo;
  if (set.ifwave == 0) {
    // Only the two ends need bounds: every index between them is inside 1..max_frequencies when
    // both are, and frequency_point indexes freset with nu - 1.
    for (const std::int32_t nu : {set.nulo, last}) {
      if (nu < 1 || nu > max_frequencies) return {SetFault::index, nu, 0.0};
    }
  }
  for (std::int32_t nu = set.nulo; nu <= last; ++nu) {
    const FrequencyPoint point = frequency_point(set, nu);
    // The negated comparison also refuses a NaN frequency.
    if (!(point.freq > 0.0 && std::isfinite(point.freq))) {
      return {SetFault::frequency, nu, point.freq};
    }
    if (!std::isfinite(point.rco)) return {SetFault::weight, nu, point.rco};
  }
  return {};
}

std::int32_t gas_pressures(double grav, double pzero, double pcon,
                           std::span<const double> rhox,
                           std::span<const double> prad,
                           std::span<const double> pturb,
                           std::span<double> ptotal, std::span<double> p) {
  for (std::size_t j = 0; j < rhox.size(); ++j) {
    ptotal[j] = grav * rhox[j] + pzero;
    p[j] = grav * rhox[j] - prad[j] - pturb[j] - pcon;
    // The negated test stops at a NaN pressure as well; j + 1 is the 1-based depth.
    if (!(p[j] > 0.0)) return static_cast<std::int32_t>(j + 1);
  }
  return 0;
}

bool merge_remaining_steps(std::span<const double> residc,
                           std::int32_t ifsurf) {
  if (residc[0] > 0.9995) return true;
  if (ifsurf > 0) return residc[0] > 0.998;
  for (const double r : residc) {
    if (r < 0.998) return false;
  }
  return true;
}

double merged_step_weight(double sumwt) {
  const double stepwt = 1.0 - sumwt;
  // Example: solved steps summing 0.99995 leave 5e-5, below the cutoff, so the merged step gets
  // weight 0.
  return stepwt < 1e-4 ? 0.0 : stepwt;
}

bool carries_flux(std::span<const double> bnu) {
  for (const double b : bnu) {
    if (b >= source_function_floor) return true;
  }
  return false;
}

std::int32_t next_itemp(std::int32_t itemp, std::int32_t iteration) {
  const auto old = static_cast<std::uint32_t>(itemp);
  // The sum is taken unsigned, where wrapping is defined: itemp -1 (2^32 - 1) plus iteration 1
  // wraps to 0, which is raised to 1.
  std::uint32_t next = old + static_cast<std::uint32_t>(iteration);
  // Passing 0 (the sum wrapped past 2^32) skips it.
  if (next < old || next == 0) next += 1;
  return static_cast<std::int32_t>(next);
}

ModelFault model_fault(std::span<const double> t,
                       std::span<const double> rhox) {
  for (std::size_t j = 0; j < t.size(); ++j) {
    const auto depth = static_cast<std::int32_t>(j + 1);
    // Temperature is tested first, so a depth with both faults reports the temperature.
    if (!(t[j] > 0.0) || !std::isfinite(t[j])) {
      return {ModelFault::temperature, depth, t[j]};
    }
    // Depth 1 needs only a finite column mass; each later depth must strictly exceed the one
    // above, so equal values count as a fault.
    if (!std::isfinite(rhox[j]) || (j > 0 && !(rhox[j] > rhox[j - 1]))) {
      return {ModelFault::column_mass, depth, rhox[j]};
    }
  }
  return {};
}

AbsorptionFault absorption_fault(std::span<const double> acont,
                                 std::span<const double> aline) {
  for (std::size_t j = 0; j < acont.size(); ++j) {
    const double a = acont[j] + aline[j];
    const auto depth = static_cast<std::int32_t>(j + 1);
    // A NaN sum fails the positive test and is reported as not_positive.
    if (!(a > 0.0)) return {AbsorptionFault::not_positive, depth, a};
    if (std::isinf(a)) return {AbsorptionFault::infinite, depth, a};
  }
  return {};
}

TransferFault transfer_fault(std::span<const double> surface,
                             std::span<const double> taunu) {
  TransferFault fault;
  for (const double x : surface) {
    if (!std::isfinite(x)) {
      fault.found = true;
      fault.value = x;
      break;
    }
  }
  // Only the surface values decide whether a fault exists; the optical-depth scan just locates it,
  // and found stays true even when no depth fails.
  if (!fault.found) return fault;
  double above = 0.0;
  for (std::size_t j = 0; j < taunu.size(); ++j) {
    if (!(taunu[j] > above) || !std::isfinite(taunu[j])) {
      fault.depth = static_cast<std::int32_t>(j + 1);
      fault.taunu = taunu[j];
      break;
    }
    above = taunu[j];
  }
  return fault;
}

}  // namespace varnel7v
