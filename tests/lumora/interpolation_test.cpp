// The continuum between two absorption edges is the parabola through the
// logarithms at the left edge, the midpoint and the right edge: a log
// opacity quadratic in wavelength comes back exactly, a point on an edge
// takes that edge's node, and the interval search moves forward only.
#include <gtest/gtest.h>

#include <cmath>

#include "lumora/continuum.h"
#include "varnel7v/records/optot.h"

namespace {

using lumora::ContinuumTables;
using lumora::edge_interval;

// log10 kappa = q(w) per depth: a different parabola at every depth.
double q(double w, int j) { return -1.0 + 0.01 * j + 2e-3 * (w - 400.0) - 3e-6 * (w - 420.0) * (w - 420.0) * (j + 1); }
double s(double w, int j) { return -3.0 - 1e-3 * (w - 300.0) * (1 + j); }

constexpr int depths = 5;

ContinuumTables tables() {
  const double w[] = {300.0, 400.0, 450.0, 700.0};
  ContinuumTables t;
  t.edges.nedge = 4;
  for (int i = 0; i < 4; ++i) t.edges.wledge[i] = w[i];
  t.nrhox = depths;
  t.contabs.resize(3 * depths);
  t.contscat.resize(3 * depths);
  for (int i = 0; i < 3; ++i) {
    const double a = w[i], b = w[i + 1], h = (a + b) * 0.5;
    t.halfedge[i] = h;
    t.deledge[i] = (b - a) * (b - a) * 0.5;
    for (int j = 0; j < depths; ++j) {
      const double nodes[] = {a, h, b};
      for (int k = 0; k < 3; ++k) {
        t.contabs[i * depths + j][k] = q(nodes[k], j);
        t.contscat[i * depths + j][k] = s(nodes[k], j);
      }
    }
  }
  return t;
}

// The continuum at `w`, its interval searched from the first.
varnel7v::OptotRecord continuum_at(const ContinuumTables& t, double w) {
  varnel7v::OptotRecord op;
  lumora::set_continuum(t, t.edges, edge_interval(t.edges, w, 0), w,
                        lumora::PointColumns::of(op));
  return op;
}

TEST(ContinuumInterpolation, ReproducesALogOpacityQuadraticInWavelength) {
  const ContinuumTables t = tables();
  for (double w : {250.0, 310.0, 399.9, 425.0, 449.0, 451.0, 600.0, 699.9}) {
    const varnel7v::OptotRecord op = continuum_at(t, w);
    for (int j = 0; j < depths; ++j) {
      EXPECT_NEAR(std::log10(op.acont[j]), q(w, j), 1e-12) << w << " " << j;
      EXPECT_NEAR(std::log10(op.sigmac[j]), s(w, j), 1e-12) << w << " " << j;
    }
  }
}

TEST(ContinuumInterpolation, APointOnAnEdgeTakesTheNodeOfTheIntervalItOpens) {
  const ContinuumTables t = tables();
  EXPECT_EQ(edge_interval(t.edges, 400.0, 0), 1);
  const varnel7v::OptotRecord op = continuum_at(t, 400.0);
  for (int j = 0; j < depths; ++j)
    EXPECT_EQ(op.acont[j], std::pow(10.0, t.contabs[1 * depths + j][0]));
}

TEST(ContinuumInterpolation, TheSearchOnlyMovesForward) {
  const ContinuumTables t = tables();
  EXPECT_EQ(edge_interval(t.edges, 500.0, 0), 2);
  // From the interval found before, a shorter wavelength stays there (and
  // is extrapolated along it); from the first interval it finds its own.
  EXPECT_EQ(edge_interval(t.edges, 350.0, 2), 2);
  EXPECT_EQ(edge_interval(t.edges, 350.0, 0), 0);
  // Beyond the last edge the last interval holds.
  EXPECT_EQ(edge_interval(t.edges, 800.0, 0), 2);
}

}  // namespace
