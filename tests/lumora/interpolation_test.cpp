// The continuum between two absorption edges is the parabola through the
// logarithms at the left edge, the midpoint and the right edge: a log
// opacity quadratic in wavelength comes back exactly, a point on an edge
// takes that edge's node, and the interval search moves forward only.
#include <gtest/gtest.h>

#include <cmath>

#include "lumora/continuum.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"

namespace {

using lumora::continuum;
using lumora::edges;

// log10 kappa = q(w) per depth: a different parabola at every depth.
double q(double w, int j) { return -1.0 + 0.01 * j + 2e-3 * (w - 400.0) - 3e-6 * (w - 420.0) * (w - 420.0) * (j + 1); }
double s(double w, int j) { return -3.0 - 1e-3 * (w - 300.0) * (1 + j); }

void load_tables() {
  const double w[] = {300.0, 400.0, 450.0, 700.0};
  edges.nedge = 4;
  for (int i = 0; i < 4; ++i) edges.wledge[i] = w[i];
  varnel7v::rhox.nrhox = 5;
  for (int i = 0; i < 3; ++i) {
    const double a = w[i], b = w[i + 1], h = (a + b) * 0.5;
    continuum.halfedge[i] = h;
    continuum.deledge[i] = (b - a) * (b - a) * 0.5;
    for (int j = 0; j < 5; ++j) {
      const double nodes[] = {a, h, b};
      for (int k = 0; k < 3; ++k) {
        continuum.contabs[i][j][k] = q(nodes[k], j);
        continuum.contscat[i][j][k] = s(nodes[k], j);
      }
    }
  }
  continuum.iedge = 0;
}

TEST(ContinuumInterpolation, ReproducesALogOpacityQuadraticInWavelength) {
  load_tables();
  for (double w : {250.0, 310.0, 399.9, 425.0, 449.0, 451.0, 600.0, 699.9}) {
    lumora::continuum_at(w);
    for (int j = 0; j < 5; ++j) {
      EXPECT_NEAR(std::log10(varnel7v::optot.acont[j]), q(w, j), 1e-12) << w << " " << j;
      EXPECT_NEAR(std::log10(varnel7v::optot.sigmac[j]), s(w, j), 1e-12) << w << " " << j;
    }
  }
}

TEST(ContinuumInterpolation, APointOnAnEdgeTakesTheNodeOfTheIntervalItOpens) {
  load_tables();
  lumora::continuum_at(400.0);
  EXPECT_EQ(continuum.iedge, 1);
  for (int j = 0; j < 5; ++j)
    EXPECT_EQ(varnel7v::optot.acont[j], std::pow(10.0, continuum.contabs[1][j][0]));
}

TEST(ContinuumInterpolation, TheSearchOnlyMovesForward) {
  load_tables();
  lumora::continuum_at(500.0);
  EXPECT_EQ(continuum.iedge, 2);
  lumora::continuum_at(350.0);  // extrapolated along the current interval
  EXPECT_EQ(continuum.iedge, 2);
  continuum.iedge = 0;
  lumora::continuum_at(350.0);
  EXPECT_EQ(continuum.iedge, 0);
}

}  // namespace
