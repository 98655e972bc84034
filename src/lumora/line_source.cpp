/*
 * Builds, from the control card and the model records, the per-depth scattering fraction and
 * departure-coefficient factor, then uses them to split a point's line opacity and set its line
 * source function. Both setters only read the LineSource and write through a PointColumns stride,
 * so one loop fills a single record or one block lane.
 */
#include "lumora/line_source.h"

#include <cmath>

#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/numerics/w.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/rhox.h"

namespace lumora {

LineSource make_line_source(const ControlCard& card) {
  using varnel7v::bc;
  using varnel7v::bhyd;
  using varnel7v::bsi;
  if (card.rhoxj < 0.0)
    refuse("the column-mass scale of the line scattering fraction is "
           "negative",
           card_unit);
  LineSource s;
  s.nrhox = varnel7v::rhox.nrhox;
  for (int j = 0; j < s.nrhox; ++j) {
    // With ph1, pc1 and psi1 all 0, each power is 1, so bfudge is 1 and the line source function
    // is left uncorrected.
    s.bfudge[j] = (std::pow(bhyd.bhyd[0][j], card.ph1) *
                   std::pow(bc.bc1[0][j] / bc.bc2[0][j], card.pc1)) *
                  std::pow(bsi.bsi1[0][j] / bsi.bsi2[0][j], card.psi1);
    double fscat = 0.0;
    // A zero scale leaves fscat at 0; past a ratio of 100, exp(-ratio) is under 4e-44 and is also
    // taken as 0. Example: rhox 0.5 and rhoxj 1 give fscat = exp(-0.5) ≈ 0.607.
    if (card.rhoxj != 0.0) {
      const double ratio = varnel7v::rhox.rhox[j] / card.rhoxj;
      if (ratio < 100.0) fscat = std::exp(-ratio);
    }
    s.fscat[j] = fscat;
  }
  s.ahline = bhyd.ahline;
  s.shline = bhyd.shline;
  s.axline = varnel7v::ops.axline;
  s.sxline = varnel7v::ops.sxline;
  return s;
}

void dump_line_source(const LineSource& source) {
  varnel7v::w("FSCAT ", source.fscat, source.nrhox);
  varnel7v::w("BFUDGE", source.bfudge, source.nrhox);
}

void set_line_opacity(const std::array<float, varnel7v::max_depth>& asynth,
                      const LineSource& source, const Thermal& thermal,
                      const PointColumns& point) {
  for (int j = 0; j < source.nrhox; ++j) {
    const double a = asynth[j];
    const std::ptrdiff_t at = j * point.stride;
    // With fscat 0.607, 39.3% of asynth goes to absorption and 60.7% to scattering; the two parts
    // add back to asynth.
    point.aline[at] = a * (1.0 - source.fscat[j]);
    point.sline[at] =
        thermal.bnu[j] * thermal.stim[j] / (source.bfudge[j] - thermal.ehvkt[j]);
    point.sigmal[at] = a * source.fscat[j];
  }
}

void set_line_centre_opacity(const std::array<float, varnel7v::max_depth>& alinec,
                             const LineSource& source, const Thermal& thermal,
                             const PointColumns& point) {
  for (int j = 0; j < source.nrhox; ++j) {
    const double a = alinec[j];
    const double fscat = source.fscat[j];
    const std::ptrdiff_t at = j * point.stride;
    const double aline = (source.ahline[j] + a * (1.0 - fscat)) + source.axline[j];
    point.aline[at] = aline;
    double sline = thermal.bnu[j];
    const double slinec =
        thermal.bnu[j] * thermal.stim[j] / (source.bfudge[j] - thermal.ehvkt[j]);
    // Where the summed absorption is not positive, the weighted mean has no meaning, so the Planck
    // function bnu stays.
    if (aline > 0.0)
      sline = (source.ahline[j] * source.shline[j] + a * slinec * (1.0 - fscat) +
               source.axline[j] * source.sxline[j]) /
              aline;
    point.sline[at] = sline;
    point.sigmal[at] = a * fscat;
  }
}

}  // namespace lumora
