/*
 * Applies the fixed-grid operators coefj and coefh to the source function xs in a single pass over
 * the columns m, producing J - S and H for every row at once.
 */
#include "varnel7v/numerics/fixed_grid_moments.h"

#include <cstring>

#include "varnel7v/records/matxh.h"
#include "varnel7v/records/matxj.h"

namespace varnel7v::detail {

// The rows are independent: four at a time in vector lanes, each lane
// adding its own terms in increasing m.
void fixed_grid_moments(const GridFloats& xs, GridFloats& xjs, GridFloats& xh) {
  using Lanes = float __attribute__((vector_size(16)));
  constexpr int lanes = 4;
  constexpr int vectors = nxtau / lanes;  // rows 1..48; the last 3 singly
  // Row accumulators, four rows per vector; js starts from -S, so the sum finishes as J - S.
  Lanes js[vectors], hs[vectors];
  for (int v = 0; v < vectors; ++v) {
    for (int i = 0; i < lanes; ++i) {
      js[v][i] = -xs[v * lanes + i];
      hs[v][i] = 0.0f;
    }
  }
  // With 51 rows, 12 vectors cover 48 rows; the last 3 rows are summed as scalars.
  for (int l = vectors * lanes; l < nxtau; ++l) {
    xjs[l] = -xs[l];
    xh[l] = 0.0f;
  }
  for (int m = 0; m < nxtau; ++m) {
    const float s = xs[m];
    const Lanes sv = {s, s, s, s};
    const float* cj = matxj.coefj[m].data();
    const float* chm = matxh.coefh[m].data();
    for (int v = 0; v < vectors; ++v) {
      Lanes j, h;
      // coefj[m] holds column m for every row k contiguously, so one load fetches four consecutive
      // rows' coefficients.
      std::memcpy(&j, cj + v * lanes, sizeof j);
      std::memcpy(&h, chm + v * lanes, sizeof h);
      js[v] += j * sv;
      hs[v] += h * sv;
    }
    for (int l = vectors * lanes; l < nxtau; ++l) {
      xjs[l] += cj[l] * s;
      xh[l] += chm[l] * s;
    }
  }
  // Written back only after all columns, so each row's terms were added in increasing m.
  for (int v = 0; v < vectors; ++v) {
    for (int i = 0; i < lanes; ++i) {
      xjs[v * lanes + i] = js[v][i];
      xh[v * lanes + i] = hs[v][i];
    }
  }
}


}  // namespace varnel7v::detail
