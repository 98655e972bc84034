// The edge functions of the LUKE group: Seaton's form in closed form, the
// jump of every edge, and the Si II table's columns, temperature nodes and
// extrapolations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "support/library_state.h"
#include "varnel7v/opacity/luke_edges.h"
#include "varnel7v/opacity/si2_table.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr double k_ev = 8.6171e-5;

class LukeEdges : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  // Depths at the given temperatures; a new temperature structure.
  static void set_temperatures(std::initializer_list<double> ts) {
    rhox.nrhox = 0;
    for (double t : ts) {
      temp.t[rhox.nrhox] = t;
      temp.tkev[rhox.nrhox] = k_ev * t;
      temp.tlog[rhox.nrhox] = std::log(t);
      ++rhox.nrhox;
    }
    ++temp.itemp;
  }
  static void set_frequency(double nu) {
    freq.freq = nu;
    freq.freqlg = std::log(nu);
  }
};

// sigma_T (a + (1 - a) r) r^s against pow for whole and half-whole powers.
TEST_F(LukeEdges, SeatonFormInClosedForm) {
  for (double power : {1.0, 1.5, 2.0, 3.0, 4.0}) {
    for (double r : {1.0, 0.9, 0.5, 0.137}) {
      const double nu0 = 3e15, nu = nu0 / r;
      const double want = 2e-18 * (4.29 + (1.0 - 4.29) * r) * std::pow(r, power);
      EXPECT_NEAR(seaton_cross_section(nu, nu0, 2e-18, power, 4.29) / want, 1.0, 4e-16)
          << "power " << power << " r " << r;
    }
  }
  set_frequency(6e15);
  EXPECT_EQ(seaton(3e15, 2e-18, 1.5, 4.29), seaton_cross_section(6e15, 3e15, 2e-18, 1.5, 4.29));
}

// Each edge opens at its frequency (the test is freq >= edge) with its
// threshold cross-section times the lower level's g exp(-E/kT).
TEST_F(LukeEdges, EdgeJumps) {
  set_temperatures({9000.0, 15000.0});
  struct Edge {
    const char* name;
    std::function<double(int)> op;
    double nu0, xsect, g, e_ev;
  };
  const Edge edges[] = {
      {"N I 2D", n1op, 2.941534e15, 4.41e-18, 10.0, 2.384},
      {"N I 2P", n1op, 2.653317e15, 4.2e-18, 6.0, 3.575},
      {"N I 4S", n1op, 3.517915e15, 1.142e-17, 4.0, 0.0},
      {"O I 3P", o1op, 3.28805e15, 2.94e-18, 9.0, 0.0},
      {"Mg II 3s", mg2op, 3.635492e15, 1.4e-19, 2.0, 0.0},
      {"Mg II 3p", mg2op, 2.564306e15, 5.11e-19, 6.0, 4.43},
      {"Ca II 4s", ca2op, 2.870454e15, 5.4e-20, 2.0, 0.0},
      {"Ca II 3d", ca2op, 2.460127e15, 1.64e-17, 10.0, 1.697},
      {"Ca II 4p", ca2op, 2.110779e15, 4.13e-18, 6.0, 3.142},
  };
  for (const Edge& e : edges) {
    for (int j = 1; j <= 2; ++j) {
      set_frequency(e.nu0);
      const double at = e.op(j);
      set_frequency(std::nextafter(e.nu0, 0.0));
      const double below = e.op(j);
      const double jump = e.xsect * e.g * std::exp(-e.e_ev / temp.tkev[j - 1]);
      EXPECT_NEAR((at - below) / jump, 1.0, 1e-6) << e.name << " depth " << j;
    }
  }
  // Below the lowest edge of the four (Ca II 4p) they add nothing.
  set_frequency(2.1e15);
  EXPECT_EQ(n1op(1) + o1op(1) + mg2op(1) + ca2op(1), 0.0);
}

// Far above the edges: Kramers' nu^-3 for the Mg II 3p and Ca II 4s edges,
// nu^-1/2 for Ca II 3d, Seaton's form for the others.
TEST_F(LukeEdges, FullSumsAboveAllEdges) {
  set_temperatures({12000.0});
  const double nu = 5e15, tk = temp.tkev[0];
  set_frequency(nu);
  auto s = [&](double nu0, double x, double p, double a) {
    const double r = nu0 / nu;
    return x * (a + (1.0 - a) * r) * std::pow(r, p);
  };
  const double n1 = 4.0 * s(3.517915e15, 1.142e-17, 2.0, 4.29) +
                    s(2.941534e15, 4.41e-18, 1.5, 3.85) * 10.0 * std::exp(-2.384 / tk) +
                    s(2.653317e15, 4.2e-18, 1.5, 4.34) * 6.0 * std::exp(-3.575 / tk);
  const double mg2 = 2.0 * s(3.635492e15, 1.4e-19, 4.0, 6.7) +
                     5.11e-19 * std::pow(2.564306e15 / nu, 3) * 6.0 * std::exp(-4.43 / tk);
  const double ca2 = 2.0 * 5.4e-20 * std::pow(2.870454e15 / nu, 3) +
                     1.64e-17 * std::sqrt(2.460127e15 / nu) * 10.0 * std::exp(-1.697 / tk) +
                     s(2.110779e15, 4.13e-18, 3.0, 0.69) * 6.0 * std::exp(-3.142 / tk);
  EXPECT_NEAR(n1op(1) / n1, 1.0, 1e-14);
  EXPECT_NEAR(o1op(1) / (9.0 * s(3.28805e15, 2.94e-18, 1.0, 2.66)), 1.0, 1e-14);
  EXPECT_NEAR(mg2op(1) / mg2, 1.0, 1e-14);
  EXPECT_NEAR(ca2op(1) / ca2, 1.0, 1e-14);
}

// The level factors follow itemp and the edge values the frequency: a NaN
// frequency is never taken for the kept one.
TEST_F(LukeEdges, KeptValuesFollowTheirKeys) {
  set_temperatures({10000.0});
  set_frequency(3e15);
  const double first = n1op(1);
  temp.tkev[0] = k_ev * 20000.0;  // same itemp: the kept factors stand
  EXPECT_EQ(n1op(1), first);
  ++temp.itemp;
  EXPECT_GT(n1op(1), first);
  freq.freq = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(o1op(1), 0.0);
  set_frequency(4e15);
  EXPECT_GT(o1op(1), 0.0);
}

// Above the ground-term edge the table's columns are the same at every
// temperature, and so is si2op, also outside 10000..20000 K (up to the
// rounding of x (1 - dt) + x dt).
TEST_F(LukeEdges, SiliconIndependentOfTemperatureAboveTheGroundEdge) {
  for (int k = 0; k < 3; ++k)
    for (int i = 1; i < si2_nt; ++i) EXPECT_EQ(si2_q[i][k], si2_q[0][k]);
  set_temperatures({6000.0, 10000.0, 13500.0, 20000.0, 31000.0});
  for (double nu : {3.95e15, 4.5e15, 5.5e15, 7e15}) {
    set_frequency(nu);
    for (int j = 2; j <= 5; ++j) EXPECT_NEAR(si2op(j) / si2op(1), 1.0, 1e-13) << nu;
  }
}

// At a temperature node and on a column's frequency the table's own value
// comes back (up to the five decimals of the table's ln nu and ln T nodes).
TEST_F(LukeEdges, SiliconNodesComeBack) {
  const double freqsi[7] = {4996541700000000.0, 3946673800000000.0,
                            1573632100000000.0, 1517153900000000.0,
                            923789470000000.0,  838250040000000.0,
                            768698720000000.0};
  struct Node {
    double nu;
    int k;
  };
  std::vector<Node> nodes = {{std::exp(36.32984), 0}, {freqsi[0], 1}};
  for (int e = 1; e <= 5; ++e) {
    nodes.push_back({freqsi[e] * (1.0 + 1e-12), 2 * e});
    nodes.push_back({freqsi[e], 2 * e + 1});
  }
  nodes.push_back({freqsi[6], 12});
  nodes.push_back({std::exp(34.20161), 13});
  set_temperatures({10000.0, 12000.0, 14000.0, 16000.0, 18000.0, 20000.0});
  for (const Node& n : nodes) {
    set_frequency(n.nu);
    for (int i = 0; i < si2_nt; ++i)
      EXPECT_NEAR(std::log(si2op(i + 1) / 6.0), si2_q[i][n.k], 2e-4)
          << "column " << n.k << " T node " << i;
  }
}

// Far above the table si2op extrapolates linearly in ln T from its last
// interval, however hot (the node is decided before any conversion to an
// integer); a temperature that is no number gives no number, at its own
// depth only.
TEST_F(LukeEdges, SiliconFarBeyondTheTableAndUndefinedTemperatures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  set_temperatures({20000.0, 25000.0, 1e13, 1e20, 15000.0});
  temp.t[4] = nan;
  temp.tlog[4] = nan;
  for (double nu : {6e15, 2e15, 1.2e15, 5e14}) {
    set_frequency(nu);
    const double l0 = std::log(si2op(1)), l1 = std::log(si2op(2)),
                 l2 = std::log(si2op(3)), l3 = std::log(si2op(4));
    const double slope = (l1 - l0) / (temp.tlog[1] - temp.tlog[0]);
    EXPECT_NEAR((l2 - l0) / (temp.tlog[2] - temp.tlog[0]), slope, 1e-9 * std::abs(slope) + 1e-12)
        << nu;
    EXPECT_NEAR((l3 - l0) / (temp.tlog[3] - temp.tlog[0]), slope, 1e-9 * std::abs(slope) + 1e-12)
        << nu;
    EXPECT_TRUE(std::isnan(si2op(5))) << nu;
  }
}

// The kept level factors start empty: a first call with itemp 0 computes
// them (as a later itemp does).
TEST_F(LukeEdges, FirstCallWithItempZeroComputesTheModel) {
  const std::function<double(int)> ops[] = {n1op, o1op, mg2op, si2op, ca2op};
  set_temperatures({8000.0, 16000.0});
  set_frequency(4e15);
  std::vector<double> want;
  for (const auto& op : ops)
    for (int j = 1; j <= 2; ++j) want.push_back(op(j));
  test_support::reset_library_state();
  set_temperatures({8000.0, 16000.0});
  temp.itemp = 0;
  set_frequency(4e15);
  std::size_t i = 0;
  for (const auto& op : ops)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(op(j), want[i++]) << i;
}

// Below 10000 K si2op extrapolates in ln T from the first interval; every
// column rises with temperature, so the extrapolation falls and stays
// finite, at every frequency (also below the lowest node).
TEST_F(LukeEdges, SiliconExtrapolatesDownwardInTemperature) {
  for (int k = 0; k < si2_nfreq; ++k)
    for (int i = 1; i < si2_nt; ++i) EXPECT_GE(si2_q[i][k], si2_q[i - 1][k]) << k;
  set_temperatures({4000.0, 7000.0, 10000.0});
  for (double nu = 3e14; nu < 8e15; nu *= 1.07) {
    set_frequency(nu);
    const double cold = si2op(1), cool = si2op(2), t10 = si2op(3);
    EXPECT_TRUE(std::isfinite(cold) && cold > 0.0) << nu;
    EXPECT_LE(cold, cool * (1.0 + 1e-12)) << nu;
    EXPECT_LE(cool, t10 * (1.0 + 1e-12)) << nu;
  }
}

}  // namespace
