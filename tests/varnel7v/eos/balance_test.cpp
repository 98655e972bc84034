// The pieces of the ionization balance: ionization potentials, stage
// layout, the packed table's interpolation and floor, the hydrogenic
// completion against its integral, the packed route's regimes, the
// departure coefficients, very low electron densities and undefined input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "saha_fixture.h"
#include "support/library_state.h"
#include "varnel7v/eos/pfground.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/potion.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using saha_test::depth;
using saha_test::flat_column;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// ---- ionization potentials and stages --------------------------------------

TEST(Potion, SlotsAndTheStageBelow) {
  EXPECT_EQ(potion_slot(1, 1), 1);
  EXPECT_EQ(potion_slot(26, 1), 351);
  EXPECT_EQ(potion_slot(30, 31), 495);
  EXPECT_EQ(potion_slot(31, 1), 496);
  EXPECT_EQ(potion_slot(56, 1), 621);
  EXPECT_EQ(potion_slot(99, 5), 840);
  EXPECT_EQ(potion.pot[0], 109678.764);
  EXPECT_EQ(potion.pot[350], 63737.0);
  EXPECT_EQ(potion.pot[620], 42035.14);
  EXPECT_EQ(potion.pot[potion_slot(99, 3) - 1], 161000.0);
  // The bare nuclei of H, He and Li hold 0; every other stage the balance
  // reads has its potential; nothing beyond slot 840.
  for (std::int32_t z = 1; z <= 99; ++z) {
    for (std::int32_t s = 1; s <= stage_layout(z).stages; ++s) {
      const double v = potion.pot[potion_slot(z, s) - 1];
      if ((z == 1 && s == 2) || (z == 2 && s == 3) || (z == 3 && s == 4)) {
        EXPECT_EQ(v, 0.0);
      } else {
        EXPECT_GT(v, 0.0) << z << " " << s;
      }
    }
  }
  EXPECT_TRUE(std::all_of(potion.pot.begin() + 840, potion.pot.end(),
                          [](double v) { return v == 0.0; }));
  EXPECT_EQ(std::count_if(potion.pot.begin(), potion.pot.end(),
                          [](double v) { return v != 0.0; }),
            401);
}

TEST(StageLayout, CountsAndColumns) {
  struct Case {
    std::int32_t z, first, stages;
  };
  const Case cases[] = {
      {1, 1, 2},    {2, 3, 3},    {3, 6, 4},     {5, 14, 4},    {6, 354, 6},
      {7, 360, 7},  {8, 367, 8},  {9, 33, 6},    {16, 75, 6},   {17, 81, 5},
      {19, 91, 5},  {20, 96, 10}, {26, 126, 10}, {28, 136, 10}, {29, 141, 3},
      {56, 222, 3}, {99, 351, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(stage_layout(c.z).first_column, c.first) << c.z;
    EXPECT_EQ(stage_layout(c.z).stages, c.stages) << c.z;
  }
}

// ---- the packed table -------------------------------------------------------

TEST(PackedPartition, DecodesInterpolatesAndExtrapolates) {
  const std::array<std::int32_t, 6> h1 = {200020001, 200020011, 201620881,
                                          231228281, 378953411, 1359502};
  const double points[] = {2.000, 2.000, 2.000, 2.001, 2.016,
                           2.088, 2.312, 2.828, 3.789, 5.341};
  for (int m = 1; m <= 10; ++m) {
    EXPECT_NEAR(packed_partition(h1, m).part, points[m - 1], 1e-12) << m;
  }
  EXPECT_NEAR(packed_partition(h1, 6.25).part, 2.088 + 0.25 * 0.224, 1e-12);
  EXPECT_NEAR(packed_partition(h1, 11.0).part, 5.341 + 1.552, 1e-12);
  // C I: a word whose two points are on the scale 0.01.
  const std::array<std::int32_t, 6> c1 = {893292271, 96110042,  105311262,
                                          126315202, 196126432, 1126008};
  const double c_points[] = {8.932, 9.227, 9.61, 10.04, 10.53,
                             11.26, 12.63, 15.2, 19.61, 26.43};
  for (int m = 1; m <= 10; ++m) {
    EXPECT_NEAR(packed_partition(c1, m).part, c_points[m - 1], 1e-12) << m;
  }
}

// Below point 1 the value stays at 1, or, when the first two points share
// their integer part on the finest scale, at that integer part.
TEST(PackedPartition, FloorBelowThePointsOne) {
  struct Case {
    double p1, p2;
    std::int32_t digit;
    double x, want, pmin;
  };
  const Case cases[] = {
      {2.3, 2.4, 1, -5.0, 2.0, 2.0},     // 2.3 - 0.6 = 1.7: floor 2
      {2.3, 2.4, 1, 0.5, 2.25, 2.0},     // above the floor
      {2.5, 3.0, 1, -1.0, 1.5, 1.0},     // int 2 against 3.5 -> 3: floor 1
      {2.5, 2.9, 1, -5.0, 1.0, 1.0},     // int 2 against 3.4 -> 3: floor 1
      {23.0, 24.0, 2, -30.0, 1.0, 1.0},  // scale 0.01: floor 1
      {1.2, 1.1, 1, -50.0, 6.3, 1.0},    // rising towards the cool end
  };
  for (const Case& c : cases) {
    const double unit = c.digit == 1 ? 1000.0 : 100.0;
    const std::int32_t a = static_cast<std::int32_t>(std::lround(c.p1 * unit));
    const std::int32_t b = static_cast<std::int32_t>(std::lround(c.p2 * unit));
    const std::int32_t w = a * 100000 + b * 10 + c.digit;
    const std::array<std::int32_t, 6> col = {w, w, w, w, w, 0};
    const PackedValue v = packed_partition(col, c.x);
    EXPECT_NEAR(v.part, c.want, 1e-12) << c.p1 << " " << c.x;
    EXPECT_EQ(v.pmin, c.pmin) << c.p1 << " " << c.x;
  }
}

TEST(PackedPartition, UndefinedArguments) {
  const auto col = flat_column(3.0, 10.0, 0);
  EXPECT_TRUE(std::isnan(packed_partition(col, nan).part));
  EXPECT_EQ(packed_partition(col, -1e300).part, 3.0);
  EXPECT_EQ(packed_partition(col, 1e300).part, 3.0);
  (void)packed_partition(col, inf);
  (void)packed_partition(col, -inf);
  // A damaged word (scale digit 0) gives NaN, not a value off a table.
  const std::array<std::int32_t, 6> damaged = {100010000, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::isnan(packed_partition(damaged, 1.0).part));
}

// ---- the hydrogenic completion ------------------------------------------

// g n^2 exp(-(I - 13.595 z^2 / n^2)/kT) integrated over n from the level
// bound by d1 kT to the one bound by d2 kT (Simpson's rule).
double integral(double g, double ip, double lowering, double z, double tv,
                double d1) {
  const double x = 13.595 * z * z / tv;
  const double n1 = std::sqrt(x / d1), n2 = std::sqrt(x / (lowering / tv));
  const int steps = 200000;
  const double h = (n2 - n1) / steps;
  double sum = 0.0;
  for (int i = 0; i <= steps; ++i) {
    const double n = n1 + i * h;
    const double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
    sum += w * n * n * std::exp(x / (n * n));
  }
  return g * std::exp(-ip / tv) * sum * h / 3.0;
}

TEST(AsymptoticCorrection, IsTheIntegralOverTheHydrogenicLevels) {
  struct Case {
    double g, ip, lowering, z, tv, d1, tolerance;
  };
  const Case cases[] = {
      // The packed table's cut, 0.1 eV: the series is good to 1e-7.
      {2, 10.49, 0.01, 1, 0.9, 0.1 / 0.9, 1e-6},
      {2, 8.15, 0.02, 1, 1.2, 0.1 / 1.2, 1e-6},
      {6, 33.5, 0.03, 3, 2.0, 0.1 / 2.0, 1e-6},
      // H I's cut at 5000 K (0.75 kT): the four-term series is good to 1e-3.
      {2, 13.598, 0.005, 1, 0.4309, 0.747, 2e-3},
  };
  for (const Case& c : cases) {
    const double want = integral(c.g, c.ip, c.lowering, c.z, c.tv, c.d1);
    EXPECT_NEAR(asymptotic_correction(c.g, c.ip, c.lowering, c.z, c.tv, c.d1),
                want, c.tolerance * want)
        << c.ip;
  }
  // A lowered limit below the cut removes levels.
  EXPECT_LT(asymptotic_correction(2, 10.49, 0.3, 1, 0.9, 0.1 / 0.9), 0.0);
}

// ---- the lowering --------------------------------------------------------

TEST(PlasmaLowering, DebyeLengthOfElectronsAndIons) {
  const double tk = 1.38054e-16 * 6000;
  auto lowering = [&](double charge) {
    return std::min(1.0, 1.44e-7 / std::sqrt(tk / 2.8965e-18 / charge));
  };
  // Mostly neutral gas: the electrons and as many ions.
  EXPECT_DOUBLE_EQ(plasma_lowering(1e14, 1e17 * tk, tk), lowering(2e14));
  // More ions than neutrals: the excess counts twice more.
  EXPECT_DOUBLE_EQ(plasma_lowering(1e14, 1.5e14 * tk, tk),
                   lowering(2e14 + 2 * (2e14 - 1.5e14)));
  // No charge at all: one charge per cm3.
  EXPECT_DOUBLE_EQ(plasma_lowering(0.0, 1e17 * tk, tk), lowering(1.0));
  EXPECT_EQ(plasma_lowering(1e24, 1e24 * tk, tk), 1.0);
}

// ---- the packed route of the balance -------------------------------------

// P I (column 69, potential 10.487 eV, t2000 = 1906.7 K) from a column of
// 3.0 at every point with the completion weight 2; P II and P III flat.
class PackedRoute : public ::testing::Test {
 protected:
  NnnTable packed = saha_test::published_columns();
  const double ip = 84580 / saha_test::ev;
  const double t2000 = ip * 2000 / 11;
  void SetUp() override { packed[68] = flat_column(3.0, ip, 2); }
  double partition(const DepthConditions& d) const {
    const PartitionTables tables{&packed, &pftab, &potion};
    return ionization_balance(15, 1, 3, d, DepartureView{}, tables).values[0];
  }
  // What the completion adds, from its integral form.
  double completion(const DepthConditions& d, double tv) const {
    const double low = plasma_lowering(d.xne, d.p, d.tk);
    return integral(2, ip, low, 1, tv, 0.1 / tv);
  }
};

TEST_F(PackedRoute, Regimes) {
  // Below 2 t2000 at least the low-level sum: P I's ground 4S, 4.0.
  EXPECT_EQ(pfground(85, 3000), 4.0);
  EXPECT_EQ(partition(depth(3000, 1e18, 1e18)), 4.0);
  packed[68] = flat_column(5.0, ip, 2);
  EXPECT_EQ(partition(depth(3000, 1e18, 1e18)), 5.0);
  packed[68] = flat_column(3.0, ip, 2);
  // From 2 to 4 t2000 the table alone, even at a large lowering.
  EXPECT_EQ(partition(depth(2.5 * t2000, 1e18, 1e18)), 3.0);
  // From 4 t2000 with a lowering of 0.1 eV or more the completion: less
  // the levels between the cut 0.1 eV and the lowered limit.
  const DepthConditions lowered = depth(10000, 1e18, 1e18);
  ASSERT_GT(plasma_lowering(1e18, lowered.p, lowered.tk), 0.1);
  EXPECT_NEAR(partition(lowered), 3.0 + completion(lowered, lowered.tkev),
              1e-6);
  EXPECT_LT(partition(lowered), 3.0);
  // A lowering below 0.1 eV, or no weight: the table alone.
  EXPECT_EQ(partition(depth(10000, 1e15, 1e17)), 3.0);
  packed[68] = flat_column(3.0, ip, 0);
  EXPECT_EQ(partition(lowered), 3.0);
  packed[68] = flat_column(3.0, ip, 2);
  // Above 11 t2000 the completion holds kT at its value at 11 t2000.
  const DepthConditions hot = depth(15 * t2000, 1e18, 1e18);
  ASSERT_GT(plasma_lowering(1e18, hot.p, hot.tk), 0.1);
  EXPECT_NEAR(partition(hot), 3.0 + completion(hot, 11 * t2000 * 8.6171e-5),
              1e-6);
}

// A completion that would leave nothing (a large lowering at a hot layer
// of a column of small values) stops at the column's floor.
TEST_F(PackedRoute, CompletionFloored) {
  packed[68] = flat_column(1.5, ip, 99);
  const DepthConditions d = depth(20000, 1e21, 1e21);
  ASSERT_LT(1.5 + completion(d, d.tkev) * 99 / 2, 0.0);
  EXPECT_EQ(partition(d), 1.0);
}

// ---- departure coefficients ----------------------------------------------

// The balance reads the records at depth j with the coefficients in use
// (nlteon 0 or 1) and takes them as 1 with nlteon = -1.
TEST(DepartureCoefficients, RecordsAndTheLteSwitch) {
  test_support::reset_library_state();
  const DepthConditions d = depth(6000, 1e14, 1e17);
  const int j = 9;
  saha_test::set_records(j, d);
  auto u = [&](std::int32_t z) {
    std::array<depth_array, 1> a{};
    pfsaha(j, z, 1, 3, a);
    return a[0][j - 1];
  };
  const double h_lte = u(1), c_lte = u(6);
  bhyd.bhyd[0][j - 1] = 0.5;  // H I ground level
  bc.bc1[0][j - 1] = 0.0;     // C I ground term
  bc.bc1[0][j] = 3.0;         // another depth
  const double x = d.hckt;
  const double c_ground =
      1 + 3 * std::exp(-16.42 * x) + 5 * std::exp(-43.42 * x);
  for (std::int32_t nlteon : {0, 1}) {
    if_.nlteon = nlteon;
    EXPECT_NEAR(u(1), h_lte - 1.0, 1e-14);
    EXPECT_NEAR(u(6), c_lte - c_ground, 1e-14);
  }
  if_.nlteon = -1;
  EXPECT_EQ(u(1), h_lte);
  EXPECT_EQ(u(6), c_lte);
  test_support::reset_library_state();
}

// The departure coefficients given by the caller hold whatever the switch
// says: the records' (recorded_departures) or none (DepartureView{}), in
// every mode, to the last bit of the request that the switch chooses.
TEST(DepartureCoefficients, GivenByTheCaller) {
  test_support::reset_library_state();
  const DepthConditions d = depth(6000, 1e14, 1e17);
  const int j = 9;
  saha_test::set_records(j, d);
  bhyd.bhyd[0][j - 1] = 0.5;
  bc.bc1[0][j - 1] = 0.25;
  struct Request {
    std::int32_t z, nion, mode;
  };
  const Request requests[] = {{1, 1, 3}, {1, 2, 12}, {6, 1, 3}, {6, 3, 11}};
  for (const Request& r : requests) {
    SCOPED_TRACE(testing::Message() << "Z " << r.z << " mode " << r.mode);
    auto ask = [&](std::int32_t nlteon, const DepartureView* b) {
      std::array<depth_array, 3> a{};
      if_.nlteon = nlteon;
      if (b) {
        pfsaha(j, r.z, r.nion, r.mode, *b, a);
      } else {
        pfsaha(j, r.z, r.nion, r.mode, a);
      }
      return std::array<double, 3>{a[0][j - 1], a[1][j - 1], a[2][j - 1]};
    };
    const DepartureView none{};
    const DepartureView recorded = recorded_departures(j);
    const auto with = ask(0, nullptr);
    const auto without = ask(-1, nullptr);
    ASSERT_NE(with, without);
    for (std::int32_t nlteon : {-1, 0, 1}) {
      EXPECT_EQ(ask(nlteon, &recorded), with);
      EXPECT_EQ(ask(nlteon, &none), without);
    }
  }
  test_support::reset_library_state();
}

// ---- the Saha balance ----------------------------------------------------

// The fractions from the partition functions (mode 13), the potentials and
// the lowering, computed in the routine's order of operations.
std::array<double, 11> plain_fractions(std::int32_t z, std::int32_t n,
                                       const DepthConditions& d) {
  const Balance parts = ionization_balance(z, n, 13, d, {}, {});
  const double potlow = plasma_lowering(d.xne, d.p, d.tk);
  std::array<double, 11> f{};
  const double cf = 4.8296e15 * d.t * std::sqrt(d.t) / d.xne;
  for (int s = 2; s <= n; ++s) {
    const double ip = potion.pot[potion_slot(z, s - 1) - 1] / 8065.479;
    f[s] = cf * parts.values[s - 1] / parts.values[s - 2] *
           std::exp(-std::min((ip - potlow * (s - 1)) / d.tkev, 75.0));
  }
  double sum = 1.0;
  for (int s = n; s >= 2; --s) sum = 1.0 + f[s] * sum;
  f[1] = 1.0 / sum;
  for (int s = 2; s <= n; ++s) f[s] = f[s - 1] * f[s];
  return f;
}

TEST(SahaBalance, BitIdenticalWhereNothingOverflows) {
  for (const DepthConditions& d :
       {depth(6000, 1e14, 1e17), depth(30000, 1e12, 1e12),
        depth(1e5, 1e8, 1e5)}) {
    const std::array<double, 11> f = plain_fractions(26, 10, d);
    const Balance b = ionization_balance(26, 10, 12, d, {}, {});
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(b.values[s - 1], f[s]) << s;
  }
}

// At 1e5 K and 1e-60 electrons per cm3 the products of the Saha ratios of
// iron's ten stages exceed the largest double: the fractions come from
// their logarithms instead and still sum to 1.
TEST(SahaBalance, RescaledWhereTheSumOverflows) {
  const DepthConditions d = depth(1e5, 1e-60, 1e-60);
  const std::array<double, 11> plain = plain_fractions(26, 10, d);
  ASSERT_FALSE(std::isfinite(plain[1] + plain[10]) && plain[1] > 0);
  const Balance parts = ionization_balance(26, 10, 13, d, {}, {});
  const double potlow = plasma_lowering(d.xne, d.p, d.tk);
  std::array<double, 11> lg{};
  for (int s = 2; s <= 10; ++s) {
    const double ip = potion.pot[potion_slot(26, s - 1) - 1] / 8065.479;
    lg[s] = lg[s - 1] + std::log(4.8296e15 * std::pow(d.t, 1.5) / d.xne) +
            std::log(parts.values[s - 1] / parts.values[s - 2]) -
            std::min((ip - potlow * (s - 1)) / d.tkev, 75.0);
  }
  ASSERT_GT(lg[10], 710.0);
  const double top = *std::max_element(lg.begin() + 1, lg.end());
  double total = 0.0;
  for (int s = 1; s <= 10; ++s) total += std::exp(lg[s] - top);
  const Balance b = ionization_balance(26, 10, 12, d, {}, {});
  double sum = 0.0;
  for (int s = 1; s <= 10; ++s) {
    const double want = std::exp(lg[s] - top) / total;
    if (want > 1e-300) {
      EXPECT_NEAR(b.values[s - 1], want, 1e-12 * want + 1e-300) << s;
    }
    sum += b.values[s - 1];
  }
  EXPECT_NEAR(sum, 1.0, 1e-14);
  const Balance electrons = ionization_balance(26, 10, 4, d, {}, {});
  EXPECT_NEAR(electrons.values[0], 9.0, 1e-9);
}

// The fractions cover stages 1 to nion + 2: iron asked for stage 1
// balances stages 1..3, asked for stage 2 stages 1..4.  Where stage 4
// holds nuclei the neutral fraction depends on the request.
TEST(SahaBalance, RequestedStageBoundsTheBalance) {
  const DepthConditions d = depth(40000, 1e12, 1e10);
  const Balance one = ionization_balance(26, 1, 2, d, {}, {});
  const Balance two = ionization_balance(26, 2, 12, d, {}, {});
  const std::array<double, 11> three = plain_fractions(26, 3, d);
  const std::array<double, 11> four = plain_fractions(26, 4, d);
  EXPECT_EQ(one.values[0], three[1]);
  EXPECT_EQ(two.values[0], four[1]);
  EXPECT_GT(one.values[0], 1.01 * two.values[0]);
  // Hydrogen and helium count all their stages either way.
  const DepthConditions cool = depth(6000, 1e14, 1e17);
  EXPECT_EQ(ionization_balance(2, 1, 2, cool, {}, {}).values[0],
            ionization_balance(2, 3, 12, cool, {}, {}).values[0]);
}

TEST(SahaBalance, NanTemperatureGivesNan) {
  const DepthConditions d = depth(nan, 1e14, 1e17);
  for (std::int32_t z : {1, 2, 6, 15, 26, 56}) {
    for (std::int32_t mode : {1, 2, 3, 4}) {
      const Balance b = ionization_balance(z, 1, mode, d, {}, {});
      EXPECT_EQ(b.fault, BalanceFault::none);
      EXPECT_TRUE(std::isnan(b.values[0])) << z << " mode " << mode;
    }
  }
}

// ---- the balance in two steps ----------------------------------------------

// What is prepared from the temperature serves any electron density and
// pressure: finishing it at another depth's xne and lowering gives that
// depth's balance to the last bit, on every route (explicit sums with and
// without completion, packed columns with and without it, the ground-level
// floor, the iron group) and in every mode.
TEST(PreparedBalance, FinishedElsewhereEqualsTheBalanceThere) {
  struct Case {
    double t, xne, atoms;
  };
  constexpr Case prepared_at[] = {
      {4000, 1e11, 1e16}, {6000, 1e14, 1e17}, {30000, 1e12, 1e12}};
  constexpr Case finished_at[] = {{0, 3e14, 2e17}, {0, 1e8, 1e5},
                                  {0, 1e16, 1e15}};
  for (const Case& a : prepared_at) {
    for (const Case& f : finished_at) {
      const DepthConditions first = depth(a.t, a.xne, a.atoms);
      const DepthConditions there = depth(a.t, f.xne, f.atoms);
      for (std::int32_t z : {1, 2, 5, 6, 8, 11, 12, 14, 15, 19, 20, 26, 56}) {
        for (std::int32_t mode : {1, 2, 3, 4, 11, 12, 13, 14}) {
          const std::int32_t nion = std::min(2, stage_layout(z).stages);
          const Balance want = ionization_balance(z, nion, mode, there, {}, {});
          const Balance got =
              finish_balance(prepare_balance(z, nion, mode, first, {}, {}),
                             there.xne,
                             plasma_lowering(there.xne, there.p, there.tk));
          ASSERT_EQ(got.count, want.count);
          for (int c = 0; c < want.count; ++c) {
            EXPECT_EQ(got.values[c], want.values[c])
                << z << " mode " << mode << " at " << a.t << " K";
          }
        }
      }
    }
  }
}

// The routine on the records: prepared once, then asked at a new electron
// density in the record, it answers as a fresh call does; a density that
// is not positive is refused by the finishing step.
TEST(PreparedBalance, OnTheRecordsEqualsAFreshCall) {
  test_support::reset_library_state();
  const DepthConditions d = depth(5800, 3e13, 1e17);
  saha_test::set_records(2, d);
  const PreparedBalance prepared = prepare_pfsaha(2, 6, 2, 12);
  std::array<depth_array, 2> fresh{}, again{};
  for (double xne : {1e12, 3e13, 5e15}) {
    state.xne[1] = xne;
    pfsaha(2, 6, 2, 12, fresh);
    pfsaha(2, prepared, plasma_lowering(xne, state.p[1], temp.tk[1]), again);
    EXPECT_EQ(again[0][1], fresh[0][1]) << xne;
    EXPECT_EQ(again[1][1], fresh[1][1]) << xne;
  }
  const Balance refused = finish_balance(prepared, 0.0, 0.0);
  EXPECT_EQ(refused.fault, BalanceFault::electron_density);
  test_support::reset_library_state();
}

}  // namespace
