/*
 * Sums the COOL group's absorption per gram at each depth for the current frequency record. Each
 * member routine runs first and leaves its result in its own record array or in a local one, and
 * the loop then adds them, converting the CH and OH photodissociation cross-sections to per-gram
 * absorption there.
 */
#include "varnel7v/opacity/coolop.h"

#include "varnel7v/opacity/chop.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/fe1op.h"
#include "varnel7v/opacity/h2collop.h"
#include "varnel7v/opacity/light_metals.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/choh.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/state.h"

namespace varnel7v {

// The metal routines must run before the loop, which reads the arrays they write; ah2coll comes
// back already per gram with stimulated emission applied.
void coolop() {
  c1op();
  mg1op();
  al1op();
  si1op();
  fe1op();
  depth_array ah2coll;
  h2collop(ah2coll);
  const int nrhox = detail::depth_count();
  // chop and ohop take 1-based depths, hence j + 1; their sigma Q lacks the density,
  // stimulated-emission and 1/rho factors, which are applied here.
  for (int j = 0; j < nrhox; ++j) {
    const double ch = chop(j + 1);
    const double oh = ohop(j + 1);
    ops.acool[j] = bc.ac1[j] + bmg.amg1[j] + bal.aal1[j] + bsi.asi1[j] + bfe.afe1[j] +
                   (ch * choh.xnfpch[j] + oh * choh.xnfpoh[j]) * freq.stim[j] / state.rho[j] +
                   ah2coll[j];
  }
}

}  // namespace varnel7v
