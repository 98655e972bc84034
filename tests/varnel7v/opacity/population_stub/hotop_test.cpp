// The HOT group's routine: its population requests (one set per
// temperature structure, each into a view of exactly its columns), where the
// populations land, and the sum of free-free and edges per gram.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "population_stub.h"
#include "support/library_state.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hot_edges.h"
#include "varnel7v/opacity/hotop.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using population_stub::population;
using population_stub::requests;

class Hotop : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    requests().clear();
    rhox.nrhox = 4;
    for (int j = 0; j < 4; ++j) {
      const double t = 15000.0 * (j + 1);
      temp.t[j] = t;
      temp.tkev[j] = 8.6171e-5 * t;
      temp.tlog[j] = std::log(t);
      temp.hkt[j] = 6.6256e-27 / (1.38054e-16 * t);
      state.xne[j] = 1e13 * (j + 1);
      state.rho[j] = 1e-9 * (j + 1);
    }
    temp.itemp = 1;
  }
};

// Four requests of n/U of stages 1..4, 1..5, 1..6, 1..6 (C, N, O, Ne) and
// eight of the number densities of stages 1..6 of the free-free elements;
// none again until itemp changes.
TEST_F(Hotop, OneSetOfRequestsPerTemperatureStructure) {
  for (double nu : {3e15, 1e16, 4e16}) {
    set_frequency_point(nu);
    hotop();
  }
  const population_stub::Request want[12] = {
      {6.03, 11, 4},  {7.04, 11, 5},  {8.05, 11, 6},  {10.05, 11, 6},
      {6.05, 12, 6},  {7.05, 12, 6},  {8.05, 12, 6},  {10.05, 12, 6},
      {12.05, 12, 6}, {14.05, 12, 6}, {16.05, 12, 6}, {26.05, 12, 6}};
  ASSERT_EQ(requests().size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(requests()[i].code, want[i].code) << i;
    EXPECT_EQ(requests()[i].mode, want[i].mode) << i;
    EXPECT_EQ(requests()[i].columns, want[i].columns) << i;
  }
  temp.itemp = 4;
  hotop();
  EXPECT_EQ(requests().size(), 24u);
}

// The kept populations start empty: a first call with itemp 0 asks for
// them.
TEST_F(Hotop, FirstCallWithItempZeroAsksForThePopulations) {
  temp.itemp = 0;
  set_frequency_point(2e16);
  hotop();
  EXPECT_EQ(requests().size(), 12u);
  EXPECT_EQ(hotop_cache.xnfp[20][3], population(10, 6, 3));
  EXPECT_GT(ops.ahot[0], 0.0);
}

// Column id - 1 of the populations holds the stage the edge table names,
// and the charge sums hold z^2 N_z over the eight elements.
TEST_F(Hotop, PopulationsLandInTheirColumns) {
  set_frequency_point(3e15);
  hotop();
  const HotopCache& c = hotop_cache;
  struct Element {
    int z, first_column, stages;
  };
  for (const Element e : {Element{6, 0, 4}, Element{7, 4, 5}, Element{8, 9, 6},
                          Element{10, 15, 6}})
    for (int s = 1; s <= e.stages; ++s)
      for (int j = 0; j < 4; ++j)
        EXPECT_EQ(c.xnfp[e.first_column + s - 1][j], population(e.z, s, j))
            << "Z " << e.z << " stage " << s;
  for (int iz = 1; iz <= 5; ++iz)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int z : {6, 7, 8, 10, 12, 14, 16, 26}) sum += iz * iz * population(z, iz + 1, j);
      EXPECT_NEAR(c.xnfsumqq[iz - 1][j], sum, 1e-15 * sum) << iz;
    }
}

// ahot: free-free with each charge's Gaunt factor plus the edges, times
// stim / rho; below the first edge the free-free part alone.
TEST_F(Hotop, FreeFreeAndEdgesPerGram) {
  for (double nu : {3e15, 2e16}) {
    set_frequency_point(nu);
    hotop();
    const HotopCache& c = hotop_cache;
    for (int j = 0; j < 4; ++j) {
      std::array<double, 5> gaunt, sums;
      for (int iz = 1; iz <= 5; ++iz) {
        gaunt[iz - 1] = coulff(j + 1, iz);
        sums[iz - 1] = c.xnfsumqq[iz - 1][j];
      }
      depth_array total{};
      total[0] = hot_free_free(gaunt, sums, nu, state.xne[j], temp.t[j]);
      std::array<depth_array, hot_stages> column{};
      for (int k = 0; k < hot_stages; ++k) column[k][0] = c.xnfp[k][j];
      std::array<depth_array, hot_num> boltzmann{};
      for (int i = 0; i < hot_num; ++i)
        boltzmann[i][0] = std::exp(-hot_edges[i][hot_energy] / temp.tkev[j]);
      const double free = total[0];
      hot_add_edges(hot_edges, nu, column, boltzmann, 1, total);
      if (nu < hot_edges[0][hot_freq0]) {
        EXPECT_EQ(total[0], free);
      } else {
        EXPECT_GT(total[0], free);
      }
      EXPECT_NEAR(ops.ahot[j], total[0] * freq.stim[j] / state.rho[j],
                  1e-15 * ops.ahot[j])
          << nu << " depth " << j;
    }
  }
}

}  // namespace
