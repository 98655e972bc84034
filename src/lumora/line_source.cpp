#include "lumora/line_source.h"

#include <cmath>

#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/numerics/w.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/rhox.h"

namespace lumora {

void make_line_source(const ControlCard& card) {
  using varnel7v::bc;
  using varnel7v::bhyd;
  using varnel7v::bsi;
  if (card.rhoxj < 0.0)
    refuse("the column-mass scale of the line scattering fraction is "
           "negative",
           card_unit);
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    line_source.bfudge[j] =
        (std::pow(bhyd.bhyd[0][j], card.ph1) *
         std::pow(bc.bc1[0][j] / bc.bc2[0][j], card.pc1)) *
        std::pow(bsi.bsi1[0][j] / bsi.bsi2[0][j], card.psi1);
    double fscat = 0.0;
    if (card.rhoxj != 0.0) {
      const double ratio = varnel7v::rhox.rhox[j] / card.rhoxj;
      if (ratio < 100.0) fscat = std::exp(-ratio);
    }
    line_source.fscat[j] = fscat;
  }
}

void dump_line_source() {
  const int n = varnel7v::rhox.nrhox;
  varnel7v::w("FSCAT ", line_source.fscat, n);
  varnel7v::w("BFUDGE", line_source.bfudge, n);
}

}  // namespace lumora
