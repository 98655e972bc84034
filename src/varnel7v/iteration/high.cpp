/*
 * Computes the geometric depth scale by integrating 1/rho over column mass into height.height,
 * using abtot.abtot as scratch space for the integrand.
 */
#include "varnel7v/iteration/high.h"

#include "varnel7v/numerics/integ.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/height.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"

namespace varnel7v {

void high() {
  const int n = rhox.nrhox;
  auto& rhoinv = abtot.abtot;
  for (int j = 0; j < n; ++j) rhoinv[j] = 1e-5 / state.rho[j];
  integ(rhox.rhox, rhoinv, height.height, n, 0.0);
}

}  // namespace varnel7v
