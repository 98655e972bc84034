// The COOL group's sum: the metals with their own arrays, CH and OH times
// their populations and the stimulated-emission factor, and the H2 pairs.
#include "varnel7v/opacity/coolop.h"

#include <gtest/gtest.h>

#include <vector>

#include "cool_model.h"
#include "varnel7v/opacity/chop.h"
#include "varnel7v/opacity/h2collop.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/choh.h"
#include "varnel7v/records/ops.h"

namespace {

using namespace varnel7v;

class Coolop : public ::testing::Test {
 protected:
  static constexpr double t[] = {3800.0, 4600.0, 5800.0};
  static constexpr double rho[] = {1e-8, 5e-8, 2e-7};
  void SetUp() override {
    test_support::reset_library_state();
    // A cool photosphere: 3800 K, 4600 K and 5800 K.
    for (int j = 0; j < 3; ++j) {
      cool_model::set_depth(j, t[j], rho[j]);
      bc.xnfpc[0][j] = 3e11;
      bmg.xnfpmg[0][j] = 5e10;
      bal.xnfpal[0][j] = 4e9;
      bsi.xnfpsi[0][j] = 6e10;
      bfe.xnfpfe[0][j] = 2e10;
      choh.xnfpch[j] = 1e6;
      choh.xnfpoh[j] = 3e6;
      bhyd.xnfph[0][j] = 5e15;
      bhe.xnfhe[0][j] = 1.5e15;
    }
  }
};

TEST_F(Coolop, SumOfTheMembers) {
  // 2.3 eV: CH, OH and H2 absorb, Fe I not; 3.72 eV: Fe I, CH and OH, not H2.
  for (double nu : {18550.0, 30000.0}) {
    cool_model::set_wavenumber(nu);
    coolop();
    depth_array h2{};
    h2collop(h2);
    for (int j = 0; j < 3; ++j) {
      const double molecules =
          (chop(j + 1) * choh.xnfpch[j] + ohop(j + 1) * choh.xnfpoh[j]) * freq.stim[j] / state.rho[j];
      const double want =
          bc.ac1[j] + bmg.amg1[j] + bal.aal1[j] + bsi.asi1[j] + bfe.afe1[j] + molecules + h2[j];
      EXPECT_NEAR(ops.acool[j] / want, 1.0, 1e-14) << nu << " " << j;
      EXPECT_GT(chop(j + 1), 0.0);
      EXPECT_GT(ohop(j + 1), 0.0);
      EXPECT_GT(bmg.amg1[j], bmg.xnfpmg[0][j] * 1e-30 / state.rho[j]);
    }
    EXPECT_EQ(bfe.afe1[0] > 0.0, nu > 21000.0);
    EXPECT_EQ(h2[0] > 0.0, nu < 20000.0);
  }
}

// Below every metal threshold and the molecules' energies: the metals'
// seeds and the H2 pairs.
TEST_F(Coolop, BelowEveryEdge) {
  cool_model::set_wavenumber(5000.0);
  coolop();
  depth_array h2{};
  h2collop(h2);
  for (int j = 0; j < 3; ++j) {
    const double seeds = 1e-30 *
                         (bc.xnfpc[0][j] + bmg.xnfpmg[0][j] + bal.xnfpal[0][j] + bsi.xnfpsi[0][j]) /
                         state.rho[j];
    EXPECT_EQ(bfe.afe1[j], 0.0);
    EXPECT_EQ(chop(j + 1), 0.0);
    EXPECT_EQ(ohop(j + 1), 0.0);
    EXPECT_NEAR(ops.acool[j] / (seeds + h2[j]), 1.0, 1e-14) << j;
  }
}

// The work kept per model (the levels' Boltzmann factors, the H2
// densities, the molecules' places in their temperature grids) follows
// itemp: after a new temperature structure with a new itemp the result is
// that of a fresh start, bit for bit, and a fresh start computes it even
// when itemp is 0.
TEST_F(Coolop, KeptModelWorkFollowsItemp) {
  const double nu[] = {18550.0, 30000.0};
  for (double n : nu) {
    cool_model::set_wavenumber(n);
    coolop();
  }
  for (int j = 0; j < 3; ++j) cool_model::set_depth(j, t[j] + 700.0, rho[j]);
  depth_array kept[2];
  for (int i = 0; i < 2; ++i) {
    cool_model::set_wavenumber(nu[i]);
    coolop();
    kept[i] = ops.acool;
  }
  temp.itemp = 0;
  for (int i = 0; i < 2; ++i) {
#define VARNEL7V_EMPTY(name) varnel7v::name = decltype(varnel7v::name){};
    VARNEL7V_OPACITY_CACHES(VARNEL7V_EMPTY)
#undef VARNEL7V_EMPTY
    cool_model::set_wavenumber(nu[i]);
    coolop();
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ops.acool[j], kept[i][j]) << nu[i] << " " << j;
  }
}

// The same when the model gains depths under the same itemp: the depths
// added are worked out, not read from factors never computed for them.
// Every array the group writes is compared, bit for bit.
TEST_F(Coolop, KeptModelWorkFollowsTheDepthCount) {
  const depth_array* written[] = {&ops.acool, &bc.ac1,   &bc.sc1,   &bmg.amg1,
                                  &bmg.smg1,  &bal.aal1, &bal.sal1, &bsi.asi1,
                                  &bsi.ssi1,  &bfe.afe1, &bfe.sfe1};
  for (double nu : {18550.0, 30000.0}) {
    rhox.nrhox = 2;
    cool_model::set_wavenumber(nu * 1.01);
    coolop();
    rhox.nrhox = 3;
    cool_model::set_wavenumber(nu);
    coolop();
    std::vector<depth_array> kept;
    for (const depth_array* a : written) kept.push_back(*a);
#define VARNEL7V_EMPTY(name) varnel7v::name = decltype(varnel7v::name){};
    VARNEL7V_OPACITY_CACHES(VARNEL7V_EMPTY)
#undef VARNEL7V_EMPTY
    coolop();
    for (std::size_t i = 0; i < kept.size(); ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_EQ((*written[i])[j], kept[i][j]) << nu << " " << i << " " << j;
  }
}

}  // namespace
