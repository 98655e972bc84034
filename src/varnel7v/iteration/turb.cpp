#include "varnel7v/iteration/turb.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v {

void turb() {
  const bool current = convection_current();
  for (int j = 0; j < rhox.nrhox; ++j) {
    const double rho = state.rho[j];
    const double velsnd = current ? conv.velsnd[j] : 0.0;
    // The sound speed counts only when the law asks for it: where the heat
    // capacity comes out negative it is no number, and 0 times it would
    // make the velocity none either.
    const double sound_term =
        turbpr.trbsnd != 0.0 ? turbpr.trbsnd * velsnd / 1e5 : 0.0;
    turbpr.vturb[j] =
        (turbpr.trbfdg * std::pow(rho, turbpr.trbpow) + sound_term +
         turbpr.trbcon) *
        1e5;
    turbpr.pturb[j] = rho * common::ipow(turbpr.vturb[j], 2) * 0.5;
  }
}

}  // namespace varnel7v
