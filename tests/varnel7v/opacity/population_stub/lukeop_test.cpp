// The LUKE group's routine: its population requests (one set per
// temperature structure, one column each) and the sum of the five edge
// functions weighted by the populations.
#include <gtest/gtest.h>

#include <cmath>

#include "population_stub.h"
#include "support/library_state.h"
#include "varnel7v/opacity/luke_edges.h"
#include "varnel7v/opacity/lukeop.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using population_stub::population;
using population_stub::requests;

class Lukeop : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    requests().clear();
    rhox.nrhox = 3;
    for (int j = 0; j < 3; ++j) {
      const double t = 9000.0 + 4000.0 * j;
      temp.t[j] = t;
      temp.tkev[j] = 8.6171e-5 * t;
      temp.tlog[j] = std::log(t);
      state.rho[j] = 1e-8 * (j + 1);
    }
    temp.itemp = 1;
  }
  static void set_frequency(double nu) {
    freq.freq = nu;
    freq.freqlg = std::log(nu);
    for (int j = 0; j < rhox.nrhox; ++j) freq.stim[j] = 1.0 - 0.1 * (j + 1);
  }
};

// Five requests, mode 1, one column each, in the order N I, O I, Mg II,
// Si II, Ca II; none again until itemp changes.
TEST_F(Lukeop, OneSetOfRequestsPerTemperatureStructure) {
  for (double nu : {4e15, 3e15, 1e15}) {
    set_frequency(nu);
    lukeop();
  }
  ASSERT_EQ(requests().size(), 5u);
  const double codes[5] = {7.0, 8.0, 12.01, 14.01, 20.01};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(requests()[i].code, codes[i]);
    EXPECT_EQ(requests()[i].mode, 1);
    EXPECT_EQ(requests()[i].columns, 1u);
  }
  temp.itemp = 3;
  lukeop();
  lukeop();
  EXPECT_EQ(requests().size(), 10u);
}

// The kept populations start empty: a first call with itemp 0 asks for
// them.
TEST_F(Lukeop, FirstCallWithItempZeroAsksForThePopulations) {
  temp.itemp = 0;
  set_frequency(4e15);
  lukeop();
  EXPECT_EQ(requests().size(), 5u);
  EXPECT_EQ(lukeop_cache.xnfpca[2], population(20, 2, 2));
  EXPECT_GT(ops.aluke[0], 0.0);
}

// aluke = sum of edge function times n/U, times stim / rho.
TEST_F(Lukeop, SumOfTheEdgesPerGram) {
  set_frequency(4e15);
  lukeop();
  for (int j = 0; j < 3; ++j) {
    const int d = j + 1;
    const double want = (n1op(d) * population(7, 1, j) + o1op(d) * population(8, 1, j) +
                         mg2op(d) * population(12, 2, j) + si2op(d) * population(14, 2, j) +
                         ca2op(d) * population(20, 2, j)) *
                        freq.stim[j] / state.rho[j];
    EXPECT_NEAR(ops.aluke[j] / want, 1.0, 1e-15) << j;
  }
}

}  // namespace
