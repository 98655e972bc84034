#include "varnel7v/opacity/lukeop.h"

#include <span>

#include "varnel7v/eos/pops.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/luke_edges.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

void lukeop() {
  LukeopCache& c = lukeop_cache;
  if (!c.filled || c.itemp1 != temp.itemp) {
    c.itemp1 = temp.itemp;
    c.filled = true;
    // One column each: pops writes exactly the column it is handed.
    pops(7.0, 1, std::span<depth_array>(&c.xnfpn, 1));
    pops(8.0, 1, std::span<depth_array>(&c.xnfpo, 1));
    pops(12.01, 1, std::span<depth_array>(&c.xnfpmg, 1));
    pops(14.01, 1, std::span<depth_array>(&c.xnfpsi, 1));
    pops(20.01, 1, std::span<depth_array>(&c.xnfpca, 1));
  }
  for (int j = 0; j < detail::depth_count(); ++j) {
    const int d = j + 1;
    // The five functions in this order (each keeps its own per-frequency
    // values), then the sum in the same order.
    const double n1 = n1op(d), o1 = o1op(d), mg2 = mg2op(d), si2 = si2op(d),
                 ca2 = ca2op(d);
    ops.aluke[j] = (n1 * c.xnfpn[j] + o1 * c.xnfpo[j] + mg2 * c.xnfpmg[j] +
                    si2 * c.xnfpsi[j] + ca2 * c.xnfpca[j]) *
                   freq.stim[j] / state.rho[j];
  }
}

}  // namespace varnel7v
