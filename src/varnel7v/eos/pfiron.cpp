#include "varnel7v/eos/pfiron.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/units.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

// The lowering of each column (cm-1) and its log10, held in binary32.
constexpr std::array<float, pftab_lowerings> potlo = {
    500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f, 32000.0f};
constexpr std::array<float, pftab_lowerings> potlolog = {
    static_cast<float>(2.6989700043360188),
    3.0f,
    static_cast<float>(3.3010299956639813),
    static_cast<float>(3.6020599913279625),
    static_cast<float>(3.9030899869919438),
    static_cast<float>(4.2041199826559250),
    static_cast<float>(4.5051499783199063)};
constexpr float log10_2 = 0.30103f;

}  // namespace

float iron_group_partition(const PftabTable& table, std::int32_t nelem,
                           std::int32_t ion, float tlog, float potlow) {
  // Temperature point it (1-based) and the weight f of point it; point
  // it - 1 takes 1 - f.  The index is clamped to the grid; f is measured
  // from the clamped point, so values beyond the grid are extrapolated.
  std::int32_t it;
  float f;
  if (tlog > 4.0f) {
    it = clamped_trunc((tlog - 4.0f) / 0.05f + 31, 2, pftab_temperatures);
    f = (tlog - (it - 31) * 0.05f - 4.0f) / 0.05f;
  } else if (tlog < 3.7f) {
    it = clamped_trunc((tlog - 3.32f) / 0.02f + 2, 2, pftab_temperatures);
    f = (tlog - (it - 2) * 0.02f - 3.32f) / 0.02f;
  } else {  // also NaN: f is NaN, and so is the result
    it = clamped_trunc((tlog - 3.7f) / 0.03f + 21, 2, pftab_temperatures);
    f = (tlog - (it - 21) * 0.03f - 3.7f) / 0.03f;
  }

  const auto& stage = table[nelem - 20][ion - 1];
  const auto& hot = stage[it - 1];
  const auto& cool = stage[it - 2];
  float pf;
  float smallest;
  if (potlow < potlo[0] || potlow >= potlo[pftab_lowerings - 1]) {
    const int l = potlow < potlo[0] ? 0 : pftab_lowerings - 1;
    pf = f * hot[l] + (1.0f - f) * cool[l];
    smallest = std::min(hot[l], cool[l]);
  } else {
    // The first column whose lowering exceeds potlow; a NaN lowering runs
    // to the last one and gives a NaN weight.
    int low = 1;
    while (low < pftab_lowerings - 1 && !(potlow < potlo[low])) ++low;
    const float p = (std::log10(potlow) - potlolog[low - 1]) / log10_2;
    pf = p * (f * hot[low] + (1.0f - f) * cool[low]) +
         (1.0f - p) * (f * hot[low - 1] + (1.0f - f) * cool[low - 1]);
    smallest = std::min({hot[low], cool[low], hot[low - 1], cool[low - 1]});
  }
  if (pf <= 0.0f) pf = smallest;
  return pf;
}

double pfiron(std::int32_t nelem, std::int32_t ion, double tlog8,
              double potlow8) {
  if (nelem < 20 || nelem > 28 || ion < 1 || ion > pftab_stages) {
    common::write_text_record(
        listing_unit, " PFIRON: ELEMENT " + std::to_string(nelem) + " STAGE " +
                          std::to_string(ion) +
                          " IS NOT IN THE IRON-GROUP TABLE");
    common::error_stop("iron-group partition function of element " +
                       std::to_string(nelem) + " stage " + std::to_string(ion) +
                       " asked for");
  }
  return iron_group_partition(pftab, nelem, ion, static_cast<float>(tlog8),
                              static_cast<float>(potlow8));
}

}  // namespace varnel7v
