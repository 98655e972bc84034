#include "lumora/model.h"

#include <string>

#include "common/units.h"
#include "lumora/refusal.h"
#include "lumora/trash.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/limits.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/text_cell.h"
#include "varnel7v/records/turbpr.h"

namespace lumora {

namespace {

constexpr std::int32_t spectrum_mode = 20;

// The solver's fits need two depth points and its arrays hold 99; only
// surface flux and surface intensities give the values the spectrum file
// holds (any other mode would leave them all zero); the intensity arrays
// hold 20 directions.
void check_model() {
  const std::int32_t nrhox = varnel7v::rhox.nrhox;
  if (nrhox < 2 || nrhox > varnel7v::max_depth)
    refuse("the model has " + std::to_string(nrhox) +
               " depth points; the spectrum needs 2 to 99",
           deck_unit);
  const std::int32_t ifsurf = varnel7v::if_.ifsurf;
  if (ifsurf != 1 && ifsurf != 2)
    refuse("the model deck sets surface mode " + std::to_string(ifsurf) +
               "; the spectrum needs SURFACE FLUX or SURFACE INTENSITY",
           deck_unit);
  const std::int32_t nmu = varnel7v::mus.nmu;
  if (nmu < 1 || nmu > varnel7v::max_mu)
    refuse("the model deck asks for " + std::to_string(nmu) +
               " directions; 1 to 20 are possible",
           deck_unit);
}

}  // namespace

void read_model() {
  varnel7v::readin(spectrum_mode);
  check_model();
}

void finish_model_input() {
  varnel7v::if_.ifpres = 0;
  varnel7v::temp.itemp = 1;
  common::close_unit(deck_unit);
}

void mark_title(std::int32_t ifvac) {
  varnel7v::junk.title[varnel7v::title_length - 1] =
      varnel7v::make_cell(ifvac == 1 ? "V" : "A");
}

void add_turbulence(float turbv) {
  trash.n10 = 0;
  // The product in single precision, as the header carries the velocity.
  const float cms = turbv * 100000.0f;
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j)
    varnel7v::turbpr.vturb[j] = varnel7v::turbpr.vturb[j] + static_cast<double>(cms);
}

}  // namespace lumora
