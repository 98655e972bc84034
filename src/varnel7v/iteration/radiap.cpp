/*
 * Sums the moments J, H and abtot H, plus the surface K, over the frequency points of one
 * iteration. It then turns them into energy density, radiative acceleration and radiation
 * pressure. integration_mode sorts the calls: clear resets radiap_cache, each add weights one
 * point, and finish converts the sums into pzero and rad. The calls must come in that order.
 */
#include "varnel7v/iteration/radiap.h"

#include "varnel7v/iteration/frequency_integration.h"
#include "varnel7v/iteration/vectorize.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace varnel7v {

namespace {

// The moments of one frequency point, depth by depth independently.
VARNEL7V_VECTORIZE void add_frequency(int n, double rcowt, RadiapCache& s) {
  double* __restrict edens = s.edens.data();
  double* __restrict h = s.h.data();
  double* __restrict accrad = s.accrad.data();
  const double* __restrict jnu = taushj.jnu.data();
  const double* __restrict hnu = taushj.hnu.data();
  const double* __restrict ab = abtot.abtot.data();
  for (int j = 0; j < n; ++j) {
    edens[j] += jnu[j] * rcowt;
    h[j] += hnu[j] * rcowt;
    accrad[j] += ab[j] * hnu[j] * rcowt;
  }
}

}  // namespace

void radiap(std::int32_t mode, double rcowt) {
  const int n = rhox.nrhox;
  RadiapCache& s = radiap_cache;
  switch (integration_mode(mode)) {
    case IntegrationMode::clear:
      s = RadiapCache{};
      return;
    case IntegrationMode::add:
      add_frequency(n, rcowt, s);
      s.pradk0 += pzero.knu[0] * rcowt;
      return;
    case IntegrationMode::finish: {
      using constants::c_light;
      using constants::four_pi;
      const double target = flux.flux;
      for (int j = 0; j < n; ++j) {
        pzero.edens[j] = s.edens[j] * four_pi / c_light;
        rad.accrad[j] = s.accrad[j] * four_pi / c_light;
        // The ratio tests whether the integrated flux overshoots the target. With H = 1.2 times
        // the target, the acceleration is divided by 1.2; below the target it is left alone.
        if (s.h[j] / target > 1.0)
          rad.accrad[j] = rad.accrad[j] * target / s.h[j];
      }
      pzero.pradk0 = s.pradk0 * four_pi / c_light;
      if (s.h[0] / target > 1.0) pzero.pradk0 = pzero.pradk0 * target / s.h[0];
      // The start value treats the column above the top point as having the top's acceleration, so
      // prad(1) = accrad(1) rhox(1).
      integ(rhox.rhox, rad.accrad, rad.prad, n, rad.accrad[0] * rhox.rhox[0]);
      for (int j = 0; j < n; ++j) pzero.pradk[j] = rad.prad[j] + pzero.pradk0;
      return;
    }
  }
}

}  // namespace varnel7v
