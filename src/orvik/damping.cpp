#include "orvik/damping.h"

#include <cmath>

#include "common/powers.h"

namespace orvik {
namespace {

constexpr float rydberg = 109737.31f;  // cm-1

// Effective principal quantum number squared of a level `pot` - `energy`
// below the limit of an ion of effective charge `zeff`; 25 when the level
// does not lie below the limit.
float effective_n_squared(float pot, float energy, float zeff) {
  const float binding = pot - energy;
  if (binding > 0.0f) return rydberg * (zeff * zeff) / binding;
  return 25.0f;
}

// <r^2> of a hydrogenic level in units of the Bohr radius squared, with
// n*^2 limited to 1000.
float mean_square_radius(float effnsq, float zeff) {
  const float n2 = std::fmin(effnsq, 1000.0f);
  const float ratio = n2 / zeff;
  return 2.5f * (ratio * ratio);
}

}  // namespace

Damping radiative_estimate(double wlvac) {
  Damping d;
  d.gamma = static_cast<float>(2.223e13 / common::ipow(wlvac, 2));
  d.log = std::log10(d.gamma);
  return d;
}

Damping stark_estimate(float code, const Ion& ion, float pot, float eup) {
  Damping d;
  if (code >= 100.0f) {
    d.gamma = 1e-5f;
    d.log = -5.0f;
    return d;
  }
  const float effnsq = effective_n_squared(pot, eup, ion.zeff);
  d.gamma = 1e-8f * (effnsq * effnsq) * std::sqrt(effnsq);
  d.log = std::log10(d.gamma);
  return d;
}

Damping van_der_waals_estimate(float code, const Ion& ion, float pot,
                               float eup, float elo, bool continuum) {
  Damping d;
  if (code >= 100.0f) {
    d.gamma = 1e-7f / ion.zeff;
    d.log = std::log10(d.gamma);
    return d;
  }
  const float zeff = ion.zeff;
  float rsqup = mean_square_radius(effective_n_squared(pot, eup, zeff), zeff);
  float rsqlo = mean_square_radius(effective_n_squared(pot, elo, zeff), zeff);
  // Ions of the iron-group isoelectronic sequences (21 to 28 electrons).
  const std::int32_t nseq = truncate_to_int(code - zeff + 1.0f);
  if (nseq > 20 && nseq < 29) {
    rsqup = static_cast<float>(45 - nseq) / zeff;
    rsqlo = 0.0f;
  }
  if (continuum) rsqlo = 0.0f;
  if (rsqup <= rsqlo) rsqup = 2.0f * rsqlo;
  d.gamma = 4.5e-9f * std::pow(rsqup - rsqlo, 0.4f);
  d.log = std::log10(d.gamma);
  return d;
}

}  // namespace orvik
