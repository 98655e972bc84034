// Record `cont`: the continuum-only transfer solution of the current
// frequency point, saved by the model-iteration driver in the
// opacity-distribution branch so that the line steps whose flux no longer
// differs from the continuum can reuse it instead of a transfer solution of
// their own.  Per depth, depth 1 at [0]; used by the driver alone.
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v {

struct ContRecord {
  depth_array abtotc{};  // abtot of the continuum solution
  depth_array alphac{};  // alpha
  depth_array taunuc{};  // taunu
  depth_array snuc{};    // snu
  depth_array hnuc{};    // hnu
  depth_array jnuc{};    // jnu
  depth_array jminsc{};  // jmins
  // The latest line step's flux over the continuum flux per depth, or at
  // the surface alone in residc[0] for a surface spectrum (ifsurf > 0).
  depth_array residc{};
};

inline ContRecord cont;

}  // namespace varnel7v
