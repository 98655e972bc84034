// The frequency record of a point: the Planck function and the factors of
// stimulated emission at every depth of the model, and no depth beyond the
// record's 99.
#include "varnel7v/opacity/frequency_point.h"

#include <cmath>

#include "opacity_model.h"

namespace {

using namespace opacity_test;

// Planck's law with the present values of h, c and k: the record's rounded
// coefficient and older constants agree to 1e-4, and their h/k to 3e-5 of
// the exponent h nu / kT.
TEST_F(OpacityTest, FrequencyRecordHoldsThePlanckFunction) {
  set_model(6);
  for (double nm : {91.2, 500.0, 1e4}) {
    const double nu = constants::c_light_nm / nm;
    set_frequency_point(nu);
    EXPECT_EQ(freq.freq, nu);
    EXPECT_EQ(freq.freqlg, std::log(nu));
    EXPECT_EQ(freq.waveno, nu / 29979245800.0);
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double x = 6.62607015e-27 * nu / (1.380649e-16 * temp.t[j]);
      const double planck = 2 * 6.62607015e-27 * nu * nu * nu /
                            (2.99792458e10 * 2.99792458e10) / std::expm1(x);
      EXPECT_NEAR(freq.bnu[j] / planck, 1.0, 1e-4 + 3e-5 * x) << nm << " nm, depth " << j + 1;
      EXPECT_NEAR(freq.ehvkt[j] / std::exp(-x), 1.0, 3e-5 * x) << nm << " nm, depth " << j + 1;
      EXPECT_EQ(freq.stim[j], 1.0 - freq.ehvkt[j]);
    }
  }
}

// A depth count beyond the record's 99 depths fills the 99 and writes
// nothing past them (the next array's first depth stays what it was).
TEST_F(OpacityTest, FrequencyRecordStopsAtItsLastDepth) {
  set_model(99);
  set_frequency_point(1e15);
  const FreqRecord full = freq;
  rhox.nrhox = 100;
  set_frequency_point(1e15);
  EXPECT_EQ(freq.stim[0], full.stim[0]);
  EXPECT_EQ(freq.bnu[0], full.bnu[0]);
  EXPECT_EQ(freq.bnu[98], full.bnu[98]);
}

}  // namespace
