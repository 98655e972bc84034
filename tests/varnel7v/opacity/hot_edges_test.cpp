// The HOT group's edge table and kernels: the table's order, population
// columns and weights (which index the population arrays), the Kramers
// free-free constant, and the 1 % rule of the edges on small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "varnel7v/opacity/hot_edges.h"
#include "varnel7v/opacity/hotop.h"

namespace {

using namespace varnel7v;

bool whole(double x) { return x == std::floor(x); }

// Increasing edge frequency; every population column one of the 18 ionized
// stages the group has populations for (never the neutral C, N, O columns 1,
// 5, 10, never outside 1..21); whole weights and powers; the reference rows
// exact at their places.
TEST(HotEdges, TableIsOrderedAndIndexesItsPopulations) {
  const std::set<int> stages = {2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21};
  std::set<int> used;
  for (int i = 0; i < hot_num; ++i) {
    const auto& row = hot_edges[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    if (i > 0) {
      EXPECT_GT(row[hot_freq0], hot_edges[i - 1][hot_freq0]);
    }
    EXPECT_TRUE(whole(row[hot_id]));
    EXPECT_TRUE(stages.count(static_cast<int>(row[hot_id])));
    used.insert(static_cast<int>(row[hot_id]));
    EXPECT_TRUE(whole(row[hot_g]) && row[hot_g] >= 1.0 && row[hot_g] <= 12.0);
    EXPECT_TRUE(whole(row[hot_twice_power]) && row[hot_twice_power] >= 1.0 &&
                row[hot_twice_power] <= 12.0);
    EXPECT_GT(row[hot_xsect], 1e-20);
    EXPECT_LT(row[hot_xsect], 1e-16);
    EXPECT_GT(row[hot_alpha], 0.0);
    EXPECT_GE(row[hot_energy], 0.0);
    EXPECT_LT(row[hot_energy], 40.0);
    // Every edge of an ion that ionizes beyond 17 eV, from 17.16 to 158 eV.
    EXPECT_GE(row[hot_freq0], 4.149945e15);
    EXPECT_LE(row[hot_freq0], 3.818757e16);
  }
  EXPECT_EQ(used, stages) << "every ionized stage has an edge";
  struct Reference {
    int row;
    std::array<double, 7> cells;
  };
  const Reference refs[] = {
      {1, {4149945000000000.0, 6.9e-18, 1.0, 6.0, 6.0, 13.71, 2.0}},
      {4, {5222307000000000.0, 5.35e-18, 3.769, 2.0, 1.0, 0.0, 16.0}},
      {14, {8497686000000000.0, 7.32e-18, 3.837, 5.0, 4.0, 0.0, 11.0}},
      {60, {3.818757e16, 4.9e-19, 1.145, 6.0, 6.0, 0.0, 21.0}},
  };
  for (const Reference& r : refs) EXPECT_EQ(hot_edges[r.row - 1], r.cells) << r.row;
}

// Kramers' free-free coefficient (4 e^6 / 3 m h c) sqrt(2 pi / 3 k m) from
// CODATA 2018 constants, 3.69235e8: the routine's 3.6919e8 is 1.2e-4 lower.
TEST(HotEdges, FreeFreeIsKramersLaw) {
  const double e = 4.80320471e-10, m = 9.1093837015e-28, h = 6.62607015e-27,
               c = 2.99792458e10, k = 1.380649e-16;
  const double kramers = 4.0 * std::pow(e, 6) / (3.0 * m * h * c) *
                         std::sqrt(2.0 * M_PI / (3.0 * k * m));
  const std::array<double, 5> gaunt = {1.0, 1.0, 1.0, 1.0, 1.0};
  const std::array<double, 5> sums = {1e12, 4.0 * 3e10, 9.0 * 1e9, 16.0 * 1e8, 25.0 * 1e6};
  const double nu = 3e15, xne = 1e14, t = 25000.0;
  double total = 0.0;
  for (double s : sums) total += s;
  const double want = kramers * total * xne / (std::sqrt(t) * nu * nu * nu);
  EXPECT_NEAR(hot_free_free(gaunt, sums, nu, xne, t) / want, 1.0, 2e-4);
  // Each charge with its own Gaunt factor.
  const std::array<double, 5> g2 = {1.2, 0.0, 0.0, 0.0, 0.5};
  EXPECT_NEAR(hot_free_free(g2, sums, nu, xne, t) /
                  (kramers * (1.2 * sums[0] + 0.5 * sums[4]) * xne /
                   (std::sqrt(t) * nu * nu * nu)),
              1.0, 2e-4);
}

class HotEdgeRule : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& col : xnfp) col.fill(0.0);
  }
  // The Boltzmann factors of rows at kT = 2 eV.
  static std::vector<depth_array> boltzmann(const std::vector<std::array<double, 7>>& rows) {
    std::vector<depth_array> b(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) b[i].fill(std::exp(-rows[i][hot_energy] / 2.0));
    return b;
  }
  std::array<depth_array, hot_stages> xnfp{};
};

// Seaton's form of an edge at and above its frequency, times g exp(-E/kT)
// n/U; nothing below it.
TEST_F(HotEdgeRule, EdgeCrossSection) {
  const std::vector<std::array<double, 7>> row = {
      {1e16, 2e-18, 3.0, 5.0, 4.0, 1.5, 11.0}};
  xnfp[10][0] = 1e6;
  for (double nu : {0.999e16, 1e16, 2e16, 7.3e16}) {
    depth_array ahot{};
    hot_add_edges(row, nu, xnfp, boltzmann(row), 1, ahot);
    const double r = 1e16 / nu;
    const double want = nu < 1e16 ? 0.0
                                  : 2e-18 * (3.0 + (1.0 - 3.0) * r) * std::pow(r, 2.5) *
                                        4.0 * std::exp(-1.5 / 2.0) * 1e6;
    EXPECT_NEAR(ahot[0], want, 1e-14 * want) << nu;
  }
}

// The 1 % rule: an edge whose sigma g n/U (without its Boltzmann factor) is
// at most 1 % of what the depth already holds adds nothing there, even with
// a Boltzmann factor of 1; just above 1 % it is added.  The running total
// includes the earlier edges, so the order of the rows counts.
TEST_F(HotEdgeRule, OnePerCentRuleAgainstTheRunningTotal) {
  const double nu = 1e16;
  // Edge A at the frequency, sigma g = 1e-18 per unit n/U; edge B weaker.
  const std::array<double, 7> a = {1e16, 1e-18, 1.0, 2.0, 1.0, 0.0, 2.0};
  const std::array<double, 7> b = {0.5e16, 1e-18, 1.0, 0.0, 1.0, 0.0, 3.0};
  // B at this frequency: r = 0.5, sigma = 1e-18 (k = 0).
  xnfp[1].fill(1e6);  // A: 1e-12 at every depth
  struct Case {
    double free;   // free-free already there
    double b_pop;  // n/U of B's stage: B adds 1e-18 b_pop
    bool b_counts;
  };
  const Case cases[] = {
      {0.0, 0.999e4, false},   // just below 1 % of A's 1e-12
      {0.0, 1.001e4, true},    // just above
      {1e-12, 1.999e4, false}, // free-free and A: 2e-12
      {1e-12, 2.001e4, true},
      {0.0, 0.0, false},
  };
  for (const Case& c : cases) {
    xnfp[2].fill(c.b_pop);
    depth_array ahot{};
    ahot.fill(c.free);
    const std::vector<std::array<double, 7>> rows = {a, b};
    hot_add_edges(rows, nu, xnfp, boltzmann(rows), 3, ahot);
    const double want = c.free + 1e-12 + (c.b_counts ? 1e-18 * c.b_pop : 0.0);
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(ahot[j], want, 1e-15 * want) << c.free << " " << c.b_pop;
  }
  // Order: B first is compared with the free-free part alone.
  xnfp[2].fill(1e4);
  depth_array ahot{};
  ahot.fill(1e-13);
  const std::vector<std::array<double, 7>> b_first = {b, a};
  hot_add_edges(b_first, nu, xnfp, boltzmann(b_first), 1, ahot);
  EXPECT_DOUBLE_EQ(ahot[0], 1e-13 + 1e-14 + 1e-12);
  // Nothing at all without populations.
  for (auto& col : xnfp) col.fill(0.0);
  depth_array none{};
  const std::vector<std::array<double, 7>> table(hot_edges, hot_edges + hot_num);
  hot_add_edges(table, 4e16, xnfp, boltzmann(table), 5, none);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(none[j], 0.0);
}

}  // namespace
