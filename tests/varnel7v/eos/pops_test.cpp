// The population front end: when it refreshes the equation of state, and
// what each route writes into which columns.
#include "varnel7v/eos/pops.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eos_fixture.h"
#include "molecule_list.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/xnmol.h"

namespace {

using namespace varnel7v;
using eos_test::EosTest;

constexpr double untouched = -7.0;
constexpr int columns = 12;
using Columns = std::array<depth_array, columns>;

Columns fresh() {
  Columns c;
  for (auto& col : c) col.fill(untouched);
  return c;
}

class PopsTest : public EosTest {
 protected:
  void SetUp() override {
    EosTest::SetUp();
    eos_test::solar_abundances();
    eos_test::set_model({{4500, 1e3}, {5500, 1e4}, {7000, 1e5}});
    iter.numits = 2;  // no listings
    if_.ifpres = 1;
    temp.itemp = 1;
  }

  // The ionization balance of element z (nion stages, mode) at depth j
  // times the element's nuclei there.
  static double balance(int j, int z, int nion, int mode, int column) {
    std::array<depth_array, 10> a{};
    pfsaha(j, z, nion, mode, a);
    return a[column - 1][j - 1] * state.xnatom[j - 1] * elem.xabund[z - 1];
  }

  // A molecule list holding `codes`, species k's densities 100 k + j at
  // depth j and its densities over partition function 10 k + j.
  static void set_list(const std::vector<double>& codes) {
    xnmol.nummol = static_cast<int>(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) {
      xnmol.code[k] = codes[k];
      for (int j = 0; j < 3; ++j) {
        xnmol.xnmol[k][j] = 100.0 * (k + 1) + j + 1;
        xnmol.xnfpmol[k][j] = 10.0 * (k + 1) + j + 1;
      }
    }
  }
};

// A request with code 0 refreshes the electron density once per
// temperature structure and writes no column; with the pressures fixed
// nothing is refreshed, but the structure seen still follows itemp.
TEST_F(PopsTest, RefreshOncePerTemperatureStructure) {
  Columns c = fresh();
  pops(0.0, 1, c);
  EXPECT_EQ(c, fresh());
  const depth_array first = state.xne;
  EXPECT_GT(first[2], 0.0);
  // Same itemp: nothing is recomputed, even for changed pressures.
  state.p[2] *= 2;
  pops(0.0, 1, c);
  EXPECT_EQ(state.xne, first);
  // A new structure: refreshed at the first request, whatever its code.
  temp.itemp = 3;
  pops(1.0, 2, c);
  EXPECT_NE(state.xne[2], first[2]);
  EXPECT_EQ(state.xne[0], first[0]);
  // Pressures fixed: no refresh, but itemp is taken as seen.
  const depth_array second = state.xne;
  if_.ifpres = 0;
  temp.itemp = 6;
  state.p[1] *= 2;
  pops(0.0, 1, c);
  EXPECT_EQ(state.xne, second);
  if_.ifpres = 1;
  pops(0.0, 1, c);
  EXPECT_EQ(state.xne, second);
  temp.itemp = 10;
  pops(0.0, 1, c);
  EXPECT_NE(state.xne[1], second[1]);
}

// With molecules on the refresh is the molecular equilibrium: a list
// without charged species leaves the electron density at its start
// estimate, a twentieth of the particles at the top.
TEST_F(PopsTest, RefreshWithMoleculesOn) {
  if_.ifmol = 1;
  eos_test::set_molecule_list({{1.0}, {2.0}});
  pops(0.0, 1, std::span<depth_array>());
  EXPECT_DOUBLE_EQ(state.xne[0], state.p[0] / temp.tk[0] / 20);
  EXPECT_DOUBLE_EQ(xnmol.xnmol[0][0] + xnmol.xnmol[1][0],
                   state.p[0] / temp.tk[0]);
}

// The cases of the front end in one table: the columns each request fills
// and their values, every other column untouched.
TEST_F(PopsTest, RoutesAndColumns) {
  pops(0.0, 1, std::span<depth_array>());  // the refresh, once
  if_.ifpres = 0;
  auto from_balance = [](int z, int nion, int mode, int column) {
    return [=](int j) { return balance(j, z, nion, mode, column); };
  };
  auto list_value = [](double v) { return [=](int j) { return v + j; }; };
  auto zero = [](int) { return 0.0; };
  using Value = std::function<double(int)>;
  struct Case {
    const char* what;
    int ifmol;
    std::vector<double> list;
    double code;
    int mode;
    std::vector<Value> want;  // columns 1.. that change
  };
  const Case cases[] = {
      {"Fe I and Fe II over U, molecules off", 0, {}, 26.01, 11,
       {from_balance(26, 2, 11, 1), from_balance(26, 2, 11, 2)}},
      {"Fe II density only", 0, {}, 26.01, 2, {from_balance(26, 2, 2, 1)}},
      {"partition function times the nuclei", 0, {}, 6.0, 3,
       {from_balance(6, 1, 3, 1)}},
      {"C electrons, mode 14 as 4", 0, {}, 6.02, 14,
       {from_balance(6, 3, 4, 1)}},
      {"H I and H II densities", 0, {}, 1.01, 12,
       {from_balance(1, 2, 12, 1), from_balance(1, 2, 12, 2)}},
      {"OH over U from the list", 1, {1.0, 8.0, 108.0}, 108.0, 11,
       {list_value(30)}},
      {"OH density", 1, {1.0, 8.0, 108.0}, 108.0, 2, {list_value(300)}},
      {"OH partition function: the ratio", 1, {1.0, 8.0, 108.0}, 108.0, 13,
       {[](int j) { return (300.0 + j) / (30.0 + j); }}},
      {"OH electrons: nothing", 1, {1.0, 8.0, 108.0}, 108.0, 14, {}},
      {"a molecule the list lacks: zeros", 1, {1.0, 8.0}, 106.0, 1, {zero}},
      {"stages from the list, the third lacking", 1, {26.0, 26.01}, 26.02, 12,
       {list_value(100), list_value(200), zero}},
      {"one stage from the list", 1, {26.0, 26.01}, 26.01, 1,
       {list_value(20)}},
      {"electrons of an element in the list: zero", 1, {26.0, 26.01}, 26.0,
       4, {zero}},
      {"mode 14 in the list: zeros for every stage", 1, {26.0, 26.01}, 26.01,
       14, {zero, zero}},
      {"an element absent from the list: the balance", 1, {26.0, 26.01},
       12.01, 11, {from_balance(12, 2, 11, 1), from_balance(12, 2, 11, 2)}},
      {"within the tolerance", 1, {12.0009}, 12.0, 2, {list_value(100)}},
      {"just outside it: the element is in, the stage is not", 1, {12.0011},
       12.0, 2, {zero}},
      {"below it", 1, {11.9991, 26.0}, 12.0, 1, {list_value(10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if_.ifmol = c.ifmol;
    set_list(c.list);
    Columns got = fresh();
    pops(c.code, c.mode, got);
    for (int col = 0; col < columns; ++col) {
      for (int j = 0; j < max_depth; ++j) {
        if (col < static_cast<int>(c.want.size()) && j < rhox.nrhox) {
          const double want = c.want[col](j + 1);
          EXPECT_NEAR(got[col][j], want, 1e-13 * std::abs(want))
              << "column " << col + 1 << " depth " << j + 1;
        } else {
          ASSERT_EQ(got[col][j], untouched)
              << "column " << col + 1 << " depth " << j + 1;
        }
      }
    }
  }
}

}  // namespace
