// Start values of the shared records, in place before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "varnel7v/records/bal.h"
#include "varnel7v/records/bb.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bk.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bna.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"

namespace {

using namespace varnel7v;

// The start values are constant initializers: a build places them in
// static storage, and nothing can write a record before they are there.
constexpr ElemRecord elem_start{};
// bhyd_start and junk_start are built from the records' own default initializers, so these checks
// see the start values even if an earlier test in the same process has written the live bhyd or
// junk.
constexpr BhydRecord bhyd_start{};
constexpr JunkRecord junk_start{};

TEST(StartValues, ElementTable) {
  double masses = 0.0;
  int absent = 0;
  for (int z = 0; z < max_elements; ++z) {
    masses += elem_start.atmass[z];
    if (elem_start.abund[z] == -20.0) ++absent;
  }
  // The sum of all max_elements masses works as one check on the whole mass column: changing any
  // single entry by more than 1e-9 fails it.
  EXPECT_NEAR(masses, 12039.243, 1e-9);
  EXPECT_EQ(absent, 16);
  EXPECT_EQ(elem_start.abund[0], 0.911);
  EXPECT_EQ(elem_start.abund[1], 0.089);
  EXPECT_EQ(elem_start.abund[5], -3.48);
  EXPECT_EQ(elem_start.atmass[2], 6.939);
  EXPECT_EQ(elem_start.atmass[25], 55.85);
  EXPECT_EQ(elem_start.abund[98], -20.0);
  std::string symbols;
  // Each cell gives exactly 8 characters, so the symbol of element index z starts at offset 8*z;
  // index 25 starts at 200.
  for (const text_cell& c : elem_start.elem)
    symbols += std::string(c.data(), 8);
  EXPECT_EQ(symbols.substr(0, 24), "H       HE      LI      ");
  EXPECT_EQ(symbols.substr(25 * 8, 8), "FE      ");
  EXPECT_EQ(symbols.substr(98 * 8, 8), "ES      ");
  // These read the live elem rather than elem_start, so they hold only while no earlier test in
  // the process has written it.
  EXPECT_EQ(elem.wtmole, 0.0);
  EXPECT_TRUE(std::all_of(elem.xabund.begin(), elem.xabund.end(),
                          [](double x) { return x == 0.0; }));
}

TEST(StartValues, RunSwitches) {
  EXPECT_EQ(if_.ifcorr, 1);
  EXPECT_EQ(if_.ifpres, 1);
  EXPECT_EQ(if_.ifsurf, 0);
  EXPECT_EQ(if_.ifscat, 1);
  EXPECT_EQ(if_.ifmol, 0);
  EXPECT_EQ(if_.nlteon, 0);
  // H1, H2PLUS, HMINUS, HRAY, HE1, HE2, COOL and ELECTRON.
  for (int i = 0; i < max_opacity_switches; ++i) {
    // Indices 0 through op_he2 are taken as the first six switches in the order listed above, so
    // reordering the op_ constants changes which switches are expected on.
    const bool on = i <= op_he2 || i == op_cool || i == op_electron;
    EXPECT_EQ(if_.ifop[i], on ? 1 : 0) << i;
  }
}

TEST(StartValues, PlanLabelsAndConvection) {
  for (int i = 0; i < max_iterations; ++i) {
    EXPECT_EQ(iter.ifprnt[i], 2);
    EXPECT_EQ(iter.ifpnch[i], 0);
  }
  EXPECT_EQ(iter.numits, 0);
  EXPECT_EQ(iter.iter, 0);
  // title is compared with make_cell("") and freqid with a value-initialized cell, so the two
  // fields may hold different blank forms.
  for (const text_cell& c : junk_start.title) EXPECT_EQ(c, make_cell(""));
  for (const text_cell& c : junk_start.freqid) EXPECT_EQ(c, text_cell{});
  // All 8 characters of wlte are compared, trailing blanks included.
  EXPECT_EQ(std::string(junk_start.wlte.data(), 8), "LTE     ");
  EXPECT_EQ(junk_start.xscale, 1.0);
  EXPECT_EQ(conv.mixlth, 1.0);
  EXPECT_EQ(conv.ifconv, 0);
  EXPECT_EQ(conv.vconv[98], 0.0);
  // The namespace is spelled out because, with using namespace varnel7v, a bare free could also
  // name the C library's free function.
  EXPECT_EQ(varnel7v::free.word[0], make_cell(""));
  EXPECT_EQ(varnel7v::free.last, 0);
}

// Returns false at the first value that differs; a set with no levels gives true.
template <std::size_t N>
bool all_are(const level_arrays<N>& levels, double value) {
  for (const depth_array& a : levels) {
    for (double x : a) {
      if (x != value) return false;
    }
  }
  return true;
}
// Wraps a single depth array as a one-level set so both shapes share the same loop.
bool all_are(const depth_array& a, double value) {
  return all_are(level_arrays<1>{a}, value);
}

// Departure coefficients start in thermal equilibrium at every depth of
// every level; populations and partial opacities start at zero.
TEST(StartValues, PopulationRecords) {
  // The sizes pin each record's number of levels, so adding or removing a level fails here as well
  // as in the value checks.
  EXPECT_EQ(bhyd_start.bhyd.size(), 8u);
  EXPECT_TRUE(all_are(bhyd_start.bhyd, 1.0));
  EXPECT_TRUE(all_are(bhyd_start.bmin, 1.0));
  EXPECT_TRUE(all_are(bhyd_start.xnfph, 0.0));
  EXPECT_TRUE(all_are(bhyd_start.ahline, 0.0));
  EXPECT_EQ(bhe.bhe1.size(), 29u);
  EXPECT_EQ(bhe.bhe2.size(), 6u);
  EXPECT_TRUE(all_are(bhe.bhe1, 1.0) && all_are(bhe.bhe2, 1.0));
  EXPECT_TRUE(all_are(bhe.xnfphe, 0.0) && all_are(bhe.sighe, 0.0));
  EXPECT_EQ(bc.bc1.size(), 14u);
  EXPECT_TRUE(all_are(bc.bc1, 1.0) && all_are(bc.bc2, 1.0));
  EXPECT_EQ(bmg.bmg1.size(), 11u);
  EXPECT_TRUE(all_are(bmg.bmg1, 1.0) && all_are(bmg.bmg2, 1.0));
  EXPECT_EQ(bal.bal1.size(), 9u);
  EXPECT_TRUE(all_are(bal.bal1, 1.0) && all_are(bal.bal2, 1.0));
  EXPECT_EQ(bsi.bsi2.size(), 10u);
  EXPECT_TRUE(all_are(bsi.bsi1, 1.0) && all_are(bsi.bsi2, 1.0));
  EXPECT_EQ(bfe.bfe1.size(), 15u);
  EXPECT_TRUE(all_are(bfe.bfe1, 1.0) && all_are(bfe.afe1, 0.0));
  EXPECT_EQ(bo.bo1.size(), 13u);
  EXPECT_TRUE(all_are(bo.bo1, 1.0) && all_are(bo.bo2, 1.0));
  EXPECT_TRUE(all_are(bca.bca1, 1.0) && all_are(bca.bca2, 1.0));
  EXPECT_TRUE(all_are(bna.bna1, 1.0) && all_are(bna.xnfpna, 0.0));
  EXPECT_TRUE(all_are(bk.bk1, 1.0) && all_are(bk.xnfpk, 0.0));
  EXPECT_EQ(bb.bb1.size(), 7u);
  EXPECT_TRUE(all_are(bb.bb1, 1.0) && all_are(bb.xnfpb, 0.0));
}

}  // namespace
