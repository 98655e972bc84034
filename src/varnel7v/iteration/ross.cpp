/*
 * Sums (dB/dT) / abtot over the frequency points per depth in ross_cache. On the finishing call it
 * turns the sums into the Rosseland mean and its optical-depth scale in abross. The calls come as
 * clear, then the adds, then finish.
 */
#include "varnel7v/iteration/ross.h"

#include "common/powers.h"
#include "varnel7v/iteration/frequency_integration.h"
#include "varnel7v/iteration/vectorize.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

namespace {

// 4 sigma / pi (erg cm-2 s-1 K-4): the frequency integral of dB/dT over T^3.
constexpr double four_sigma_over_pi = 7.218892278615385e-05;

VARNEL7V_VECTORIZE void add_frequency(int n, double rcowt,
                                      double* __restrict sum) {
  const double* __restrict bnu = freq.bnu.data();
  const double* __restrict stim = freq.stim.data();
  const double* __restrict hkt = temp.hkt.data();
  const double* __restrict t = temp.t.data();
  const double* __restrict ab = abtot.abtot.data();
  const double nu = freq.freq;
  for (int j = 0; j < n; ++j) {
    const double dbdt = bnu[j] * nu * hkt[j] / t[j] / stim[j];
    sum[j] += dbdt / ab[j] * rcowt;
  }
}

}  // namespace

void ross(std::int32_t mode, double rcowt) {
  const int n = rhox.nrhox;
  depth_array& sum = ross_cache.sum;
  switch (integration_mode(mode)) {
    case IntegrationMode::clear:
      ross_cache = RossCache{};
      return;
    case IntegrationMode::add:
      add_frequency(n, rcowt, sum.data());
      return;
    case IntegrationMode::finish:
      for (int j = 0; j < n; ++j) {
        // A harmonic mean: if abtot were the same k at every frequency and the weights integrated
        // dB/dT exactly, sum would be 4 sigma T^3 / (pi k) and abross would be k.
        abross.abross[j] =
            four_sigma_over_pi * common::ipow(temp.t[j], 3) / sum[j];
      }
      // Overwrites the top point after the loop, so the top's own sum never shows in the mean.
      abross.abross[0] = abross.abross[1];
      integ(rhox.rhox, abross.abross, abross.tauros, n,
            abross.abross[0] * rhox.rhox[0]);
      // The start value of integ gives tauros(1) = abross(1) rhox(1), and deeper points keep that
      // offset; only the top is then reset to 0.
      abross.tauros[0] = 0.0;
      return;
  }
}

}  // namespace varnel7v
