// Where the opacities and source functions of one point go: the columns of
// a one-point record, or one lane of a block of points.
#pragma once

#include <cstddef>

#include "varnel7v/numerics/trasol_block.h"
#include "varnel7v/records/optot.h"

namespace lumora {

// Depth j of a column `c` is c[j * stride].
struct PointColumns {
  double* acont;
  double* scont;
  double* aline;
  double* sline;
  double* sigmac;
  double* sigmal;
  std::ptrdiff_t stride;

  static PointColumns of(varnel7v::OptotRecord& op) {
    return {op.acont.data(), op.scont.data(), op.aline.data(),
            op.sline.data(), op.sigmac.data(), op.sigmal.data(), 1};
  }
  static PointColumns of(varnel7v::OpacityBlock& block, int p) {
    return {&block.acont[0][p], &block.scont[0][p], &block.aline[0][p],
            &block.sline[0][p], &block.sigmac[0][p], &block.sigmal[0][p],
            varnel7v::trasol_block_points};
  }
};

}  // namespace lumora
