// Loops over the depths whose iterations are independent: the compiler may
// turn them into vector code (the build's -O2 vectorizes only loops of a
// known length).  Each element keeps its own order of operations, so the
// results are the same bit for bit.
#pragma once

#define VARNEL7V_VECTORIZE \
  __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
