// The rules of the partition-function table generators: the packing of two
// values into one word, and the hydrogenic completion of a level list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "constants.h"
#include "packing.h"
#include "partition.h"

namespace {

using namespace partition_tables;

struct Unpacked {
  double a, b, unit;
};

Unpacked unpack(std::int32_t w) {
  constexpr double units[] = {0.001, 0.01, 0.1, 1.0};
  const int a = w / 100000, rest = w - 100000 * a, b = rest / 10, d = rest - 10 * b;
  return {a * units[d - 1], b * units[d - 1], units[d - 1]};
}

TEST(PackPair, WritesTheKnownWords) {
  const struct {
    double a, b;
    std::int32_t word;
  } cases[] = {
      {2.0, 2.0, 200020001},       {3.789, 5.341, 378953411},  // hydrogen's words
      {8.932, 9.227, 893292271},   {9.61, 10.04, 96110042},    // carbon's, digits 1 and 2
      {19.61, 26.43, 196126432},   {123.456, 1234.567, 12312354},
      {1.0, 9999.4, 199994},
  };
  for (const auto& c : cases) EXPECT_EQ(pack_pair(c.a, c.b), c.word) << c.a << " " << c.b;
}

TEST(PackPair, DecodesWithinHalfAUnitOfTheFinestScaleThatHoldsTheValue) {
  for (double b = 1.0; b < 9999.0; b *= 1.0137) {
    for (double a : {1.0, 0.5 * (1.0 + b), b}) {
      const Unpacked u = unpack(pack_pair(a, b));
      EXPECT_LE(std::fabs(u.a - a), 0.5 * u.unit + 1e-12) << a << " " << b;
      EXPECT_LE(std::fabs(u.b - b), 0.5 * u.unit + 1e-12) << a << " " << b;
      EXPECT_LE(0.5 * u.unit, 5e-4 * b) << b;  // four significant digits
    }
  }
}

TEST(PackPair, RefusesWhatItCannotHold) {
  EXPECT_THROW(pack_pair(1.0, 9999.5), std::runtime_error);
  EXPECT_THROW(pack_pair(2.0, 1.0), std::runtime_error);
  EXPECT_THROW(pack_pair(std::nan(""), 1.0), std::runtime_error);
}

TEST(Completion, ValenceShellOfTheElectronCount) {
  const int cases[][2] = {{1, 1},  {2, 1},  {3, 2},  {10, 2}, {11, 3}, {18, 3}, {19, 4},
                          {36, 4}, {37, 5}, {54, 5}, {55, 6}, {86, 6}, {87, 7}, {99, 7}};
  for (const auto& c : cases) EXPECT_EQ(valence_shell(c[0]), c[1]) << c[0] << " electrons";
}

// A sodium-like neutral atom with a ground level and one listed level in
// the n = 4 shell: the shells n = 4.. are topped up to 2 g_p n^2 at
// E = limit - R/n^2, down to the binding of the lowering or n_max.
TEST(Completion, TopsUpEachShellToTheHydrogenicWeight) {
  Species s;
  s.z = 11;
  s.stage = 1;
  s.ip_cm = 41449.44;
  s.series_cm = 41500.0;  // the limit is the smaller, ip_cm
  s.energy_cm = {0.0, 41449.44 - rydberg_cm / 16.0, 41449.0};
  s.weight = {2.0, 6.0, 4.0};
  s.parent_level_g = s.parent_term_g = 1.0;
  const double lowering = 0.1 * cm_per_ev;
  const std::vector<Level> levels = counted_levels(s, lowering, 10);
  // Kept: the two lowest listed levels (the third lies above the lowered
  // limit); added: n = 4 (32 - 6), 5..10 (2 n^2).
  ASSERT_EQ(levels.size(), 2u + 7u);
  double total = 0.0;
  for (const Level& l : levels) total += l.weight;
  double expected = 2.0 + 6.0 + (32.0 - 6.0);
  for (int n = 5; n <= 10; ++n) expected += 2.0 * n * n;
  EXPECT_DOUBLE_EQ(total, expected);
  EXPECT_DOUBLE_EQ(levels.back().energy_cm, s.ip_cm - rydberg_cm / 100.0);
  // Without n_max the shells run to the binding of the lowering: n = 11.
  EXPECT_DOUBLE_EQ(counted_levels(s, lowering, any_n).back().energy_cm,
                   s.ip_cm - rydberg_cm / 121.0);
}

TEST(Completion, OneElectronIonAndBareNucleusInClosedForm) {
  Species h;
  h.z = 3;
  h.stage = 3;
  h.kind = Species::Kind::hydrogen_like;
  h.ip_cm = h.series_cm = 987660.1;
  const double lowering = 0.1 * cm_per_ev, t = 50000.0;
  double u = 0.0;
  for (int n = 1; h.ip_cm / (n * n) >= lowering; ++n)
    u += 2.0 * n * n * std::exp(-h.ip_cm * (1.0 - 1.0 / (n * n)) * hc_over_k / t);
  EXPECT_NEAR(partition_function(counted_levels(h, lowering, any_n), t), u, 1e-12 * u);
  Species bare;
  bare.kind = Species::Kind::bare_nucleus;
  EXPECT_EQ(partition_function(counted_levels(bare, lowering, any_n), t), 1.0);
}

}  // namespace
