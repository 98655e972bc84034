// Mean-intensity operator of the transfer solver's fixed optical-depth grid.
//
// J at grid point k is the sum over m of coefj[m][k] S(m): the weight of the
// source function at point m in the mean intensity at point k.  k varies
// fastest, the order in which the operator is stored.  The values are
// constant start values computed by tools/operator_matrices and committed as
// numerics/operator_matrices.cpp, which defines the one instance; nothing
// writes them.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

struct MatxjRecord {
  std::array<std::array<float, fixed_grid>, fixed_grid> coefj;
};

extern MatxjRecord matxj;

}  // namespace varnel7v
