// Fe I bound-free absorption against the single-edge closed form and
// against the 48-edge sum written out here from the published edge table.
#include "varnel7v/opacity/fe1op.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cool_model.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bsi.h"

namespace {

using namespace varnel7v;

// The edge profile: 3e-18 cm2 at 3000 cm-1 above the edge w.
double profile(double w, double nu) {
  const double d = (w + 3000.0 - nu) / (0.1 * w);
  return 3e-18 / (1.0 + d * d * d * d);
}

class Fe1op : public ::testing::Test {
 protected:
  static constexpr double population = 3.0e8;  // Fe I over its partition function
  void SetUp() override {
    test_support::reset_library_state();
    cool_model::set_depth(0, 4500.0, 2.0e-7);
    cool_model::set_depth(1, 6000.0, 8.0e-8);
    for (int j = 0; j < 2; ++j) bfe.xnfpfe[0][j] = population;
  }
  // Absorption per gram from the edges' summed x g e^-E/kT at depth j.
  double per_gram(double sum, int j) const {
    return sum * freq.stim[j] * population / state.rho[j];
  }
};

// Between 21000 and 23000 cm-1 only edge 46 (21000 cm-1, E 43000 cm-1,
// g 35) is open.
TEST_F(Fe1op, OneEdgeOpen) {
  for (double nu : {21000.0, 22000.0, 22999.0}) {
    cool_model::set_wavenumber(nu);
    freq.waveno = nu;
    fe1op();
    for (int j = 0; j < 2; ++j) {
      const double want =
          per_gram(profile(21000.0, nu) * 35.0 * std::exp(-43000.0 * temp.hckt[j]), j);
      EXPECT_NEAR(bfe.afe1[j] / want, 1.0, 1e-13) << nu << " " << j;
    }
  }
  // At the edge itself the profile stands at 3e-18 / (1 + (3000/2100)^4).
  EXPECT_NEAR(profile(21000.0, 21000.0), 3e-18 / (1.0 + std::pow(3000.0 / 2100.0, 4)), 1e-30);
  EXPECT_NEAR(fe1_cross_sections(21000.0)[45] / profile(21000.0, 21000.0), 1.0, 1e-14);
}

// Below the lowest edge nothing absorbs and the source function is left as
// it was.
TEST_F(Fe1op, NothingBelowTheFirstEdge) {
  cool_model::set_wavenumber(20999.0);
  bfe.afe1[0] = bfe.afe1[1] = 5.0;
  bfe.sfe1[0] = bfe.sfe1[1] = 7.0;
  fe1op();
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(bfe.afe1[j], 0.0);
    EXPECT_EQ(bfe.sfe1[j], 7.0);
  }
}

// The source function: the Planck function in LTE; with departure
// coefficients, that of the Si I ground level (not any of Fe I's).
TEST_F(Fe1op, SourceFunctionTakesTheSiliconGroundLevel) {
  cool_model::set_wavenumber(40000.0);
  fe1op();
  for (int j = 0; j < 2; ++j) EXPECT_NEAR(bfe.sfe1[j] / freq.bnu[j], 1.0, 1e-15);
  bsi.bsi1[0][1] = 1.3;
  bfe.bfe1[0][1] = 0.2;
  fe1op();
  EXPECT_NEAR(bfe.sfe1[1] / (freq.bnu[1] * freq.stim[1] / (1.3 - freq.ehvkt[1])), 1.0, 1e-15);
}

// The edge table, as published in two columns: edge i and edge i + 24 on
// one line (wavenumber, excitation energy, weight).
struct EdgePair {
  double w1, e1, g1, w2, e2, g2;
};
constexpr EdgePair table[24] = {
    {63500, 500, 25, 34500, 29500, 15},   {58500, 7500, 35, 34000, 30000, 9},
    {53500, 12500, 21, 32500, 31500, 21}, {59500, 17500, 15, 32500, 31500, 15},
    {45000, 19000, 9, 32500, 33500, 21},  {44500, 19500, 35, 32500, 33500, 25},
    {44500, 19500, 33, 32000, 34000, 35}, {43000, 21000, 21, 29500, 34500, 9},
    {58000, 22000, 27, 29500, 34500, 5},  {41000, 23000, 49, 31000, 35000, 45},
    {54000, 23000, 9, 30500, 35500, 27},  {40000, 24000, 21, 29000, 37000, 21},
    {40000, 24000, 27, 27000, 37000, 15}, {57500, 24500, 9, 54000, 37000, 21},
    {55500, 24500, 9, 27500, 38500, 15},  {38000, 26000, 25, 24000, 40000, 25},
    {57500, 26500, 33, 47000, 40000, 21}, {57500, 26500, 15, 23000, 41000, 35},
    {37000, 27000, 35, 44000, 41000, 5},  {54500, 27500, 3, 42000, 43000, 15},
    {53500, 28500, 5, 42000, 43000, 45},  {55000, 29000, 11, 21000, 43000, 35},
    {34500, 29500, 15, 42000, 43000, 55}, {34500, 29500, 13, 42000, 44000, 25},
};

TEST_F(Fe1op, EveryEdge) {
  for (double nu : {27250.0, 33000.0, 38500.0, 42000.0, 44700.0, 50000.0, 56000.0, 70000.0}) {
    cool_model::set_wavenumber(nu);
    freq.waveno = nu;
    fe1op();
    for (int j = 0; j < 2; ++j) {
      double sum = 0.0;
      for (const EdgePair& p : table) {
        if (p.w1 <= nu) sum += profile(p.w1, nu) * p.g1 * std::exp(-p.e1 * temp.hckt[j]);
        if (p.w2 <= nu) sum += profile(p.w2, nu) * p.g2 * std::exp(-p.e2 * temp.hckt[j]);
      }
      EXPECT_NEAR(bfe.afe1[j] / per_gram(sum, j), 1.0, 1e-13) << nu << " " << j;
    }
  }
}

TEST_F(Fe1op, NotANumberGivesNoEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : fe1_cross_sections(nan)) EXPECT_EQ(x, 0.0);
}

}  // namespace
