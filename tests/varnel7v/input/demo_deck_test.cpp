// The demo model deck of examples/ reads as a hydrostatic solar model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

TEST_F(DeckTest, SolarDemoDeck) {
  read_deck(test_support::read_file(std::string(SOURCE_DIR) +
                                    "/examples/sun.deck"));
  ASSERT_EQ(rhox.nrhox, 72);
  EXPECT_EQ(teff.teff, 5777.0);
  EXPECT_NEAR(teff.glog, 4.44, 1e-12);
  EXPECT_EQ(if_.ifsurf, 1);
  for (int j = 0; j < 72; ++j) {
    SCOPED_TRACE(j);
    // The weight of the column carries the gas and radiation pressure.
    EXPECT_NEAR((state.p[j] + rad.prad[j]) / (rhox.rhox[j] * teff.grav), 1.0,
                2e-4);
    // A partly ionized gas: fewer electrons than nuclei.
    EXPECT_LT(state.xne[j], state.xnatom[j]);
    EXPECT_EQ(turbpr.vturb[j], 1.5e5);
  }
  // The metals give the electrons near the surface, hydrogen in the deep.
  EXPECT_LT(state.xne[0] / state.xnatom[0], 1e-3);
  EXPECT_GT(state.xne[71] / state.xnatom[71], 0.1);
}

}  // namespace
