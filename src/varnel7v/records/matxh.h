// Flux operator of the transfer solver's fixed optical-depth grid.
//
// The Eddington flux H at grid point k is the sum over m of coefh[m][k] S(m).
// k varies fastest, as in matxj.  The values are constant start values
// computed by tools/operator_matrices and committed as
// numerics/operator_matrices.cpp, which defines the one instance; nothing
// writes them.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct MatxhRecord {
  std::array<std::array<float, fixed_grid>, fixed_grid> coefh;
};

extern MatxhRecord matxh;

}  // namespace varnel7v
