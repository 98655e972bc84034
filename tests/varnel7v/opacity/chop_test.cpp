// CH and OH photodissociation: interpolation in photon energy and
// temperature in the adopted tables, the binary32 energies of the columns,
// the ranges outside which nothing absorbs, and the kept energy column.
#include "varnel7v/opacity/chop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cool_model.h"
#include "varnel7v/opacity/cool_tables.h"

namespace {

using namespace varnel7v;
using cool_model::photon_of;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The tables seen 1-based, as published: column n, temperature node it.
double log_ch(int n, int it) { return crossch[n - 1][it - 1]; }
double log_oh(int n, int it) { return crossoh[n - 1][it - 1]; }

// The photon energy (eV) that the sources see at the frequency f.
double evolt_of(double f) { return f / constants::c_light / constants::wavenumbers_per_ev; }

class Photodissociation : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }
};

// At a temperature node of both grids (3000 K: cross-section node 3,
// partition-function node 11) and a photon energy that is exactly a
// column's decimal energy, 2.3 eV: the column's binary32 energy is
// 2.2999999523, so the value lies 4.77e-7 of a column above column 23.
TEST_F(Photodissociation, BinaryThirtyTwoColumnEnergy) {
  cool_model::set_depth(0, 3000.0);
  const double f = photon_of(2.3);
  cool_model::set_frequency(f);
  const double e = evolt_of(f);
  const double en = static_cast<float>(23) * 0.1f;
  ASSERT_NE(en, 2.3);
  const double log_sigma = log_ch(23, 3) + (log_ch(24, 3) - log_ch(23, 3)) * (e - en) / 0.1;
  const double want = std::pow(10.0, log_sigma) * partch[10];
  EXPECT_NEAR(chop(1) / want, 1.0, 1e-13);
  // The decimal energy would give a value 1e-7 of itself away.
  const double decimal =
      std::pow(10.0, log_ch(23, 3) + (log_ch(24, 3) - log_ch(23, 3)) * (e - 2.3) / 0.1);
  EXPECT_GT(std::abs(chop(1) / (decimal * partch[10]) - 1.0), 1e-7);
}

// Mid-cell in energy and temperature: linear in log10 sigma between
// columns and then between 500 K nodes, the partition function linear
// between 200 K nodes.
TEST_F(Photodissociation, MidCellInEnergyAndTemperature) {
  struct Case {
    double e;  // eV
    double t;  // K
  };
  for (const Case c : {Case{2.35, 2250.0}, Case{4.17, 5730.0}, Case{10.43, 8999.0}}) {
    cool_model::set_depth(0, c.t);
    cool_model::set_frequency(photon_of(c.e));
    const double e = evolt_of(freq.freq);
    const int n = static_cast<int>(e * 10.0);
    const double frac = (e - static_cast<float>(n) * 0.1f) / 0.1;
    const int it = static_cast<int>((c.t - 2000.0) / 500.0) + 1;
    const double wt = (c.t - (1500.0 + 500.0 * it)) / 500.0;
    const double lo = log_ch(n, it) + (log_ch(n + 1, it) - log_ch(n, it)) * frac;
    const double hi = log_ch(n, it + 1) + (log_ch(n + 1, it + 1) - log_ch(n, it + 1)) * frac;
    const int ip = static_cast<int>((c.t - 1000.0) / 200.0) + 1;
    const double wp = (c.t - (800.0 + 200.0 * ip)) / 200.0;
    const double part = partch[ip - 1] + (partch[ip] - partch[ip - 1]) * wp;
    EXPECT_NEAR(chop(1) / (std::pow(10.0, lo + (hi - lo) * wt) * part), 1.0, 1e-12) << c.e;
  }
  // OH: column n at 2.0 + 0.1 n eV.
  cool_model::set_depth(0, 4600.0);
  cool_model::set_frequency(photon_of(5.05));
  const double e = evolt_of(freq.freq);
  const double frac = (e - (static_cast<float>(30) * 0.1f + 2.0f)) / 0.1;
  const double lo = log_oh(30, 6) + (log_oh(31, 6) - log_oh(30, 6)) * frac;
  const double hi = log_oh(30, 7) + (log_oh(31, 7) - log_oh(30, 7)) * frac;
  const double part = partoh[18];  // 4600 K is a node
  EXPECT_NEAR(ohop(1) / (std::pow(10.0, lo + (hi - lo) * 0.2) * part), 1.0, 1e-12);
}

// Nothing absorbs at 9000 K and above, nor outside the tables' energies;
// the first and last readable columns absorb.
TEST_F(Photodissociation, Ranges) {
  cool_model::set_depth(0, 5000.0);
  cool_model::set_depth(1, 9000.0);
  cool_model::set_depth(2, 8999.9);
  struct Case {
    double (*op)(int);
    double e;
    bool absorbs;
  };
  const Case cases[] = {
      {chop, 1.99, false}, {chop, 2.01, true},  {chop, 10.49, true}, {chop, 10.51, false},
      {ohop, 2.09, false}, {ohop, 2.11, true},  {ohop, 14.99, true}, {ohop, 15.01, false},
      {chop, 0.0, false},  {ohop, -3.0, false}, {chop, 1e30, false}, {ohop, 1e30, false},
  };
  for (const Case& c : cases) {
    cool_model::set_frequency(photon_of(c.e));
    EXPECT_EQ(c.op(1) > 0.0, c.absorbs) << c.e;
    EXPECT_EQ(c.op(2), 0.0) << c.e;
    EXPECT_EQ(c.op(3) > 0.0, c.absorbs) << c.e;
  }
}

// Below the tables' first temperatures (1000 K for Q, 2000 K for sigma)
// the first interval is extended linearly.
TEST_F(Photodissociation, ExtrapolatedBelowTheTables) {
  cool_model::set_depth(0, 800.0);
  cool_model::set_frequency(photon_of(3.0) * (1.0 + 1e-12));  // just inside column 30
  const double e = evolt_of(freq.freq);
  const double frac = (e - static_cast<float>(30) * 0.1f) / 0.1;
  const double c1 = log_ch(30, 1) + (log_ch(31, 1) - log_ch(30, 1)) * frac;
  const double c2 = log_ch(30, 2) + (log_ch(31, 2) - log_ch(30, 2)) * frac;
  const double part = partch[0] - (partch[1] - partch[0]);
  EXPECT_NEAR(chop(1) / (std::pow(10.0, c1 - (c2 - c1) * 1200.0 / 500.0) * part), 1.0, 1e-12);
}

// The reference cells of the tables.
TEST(PhotodissociationTables, ReferenceCells) {
  EXPECT_EQ(log_ch(20, 1), -24.086);
  EXPECT_EQ(log_ch(20, 15), -20.937);
  EXPECT_EQ(log_ch(21, 1), -23.85);
  EXPECT_EQ(log_ch(21, 15), -20.835);
  EXPECT_EQ(partch[0], 203.741);
  EXPECT_EQ(partch[40], 8106.313);
  EXPECT_EQ(partoh[0], 145.979);
  EXPECT_EQ(partoh[40], 3727.077);
}

// The energy column is built once per frequency: a second depth reuses it
// (a column changed behind the source's back shows), a new frequency
// rebuilds it and stores the wavenumber, and a frequency that is not a
// number, or 0 on a fresh start, never finds a column it did not build.
TEST_F(Photodissociation, KeptEnergyColumn) {
  cool_model::set_depth(0, 2000.0);
  cool_model::set_depth(1, 2000.0);
  const double f1 = photon_of(4.44);
  cool_model::set_frequency(f1);
  freq.waveno = 0.0;
  const double first = chop(1);
  EXPECT_EQ(freq.waveno, f1 / constants::c_light);
  EXPECT_EQ(chop_cache.keep.column.freq1, f1);
  chop_cache.keep.column.cross[0] += 1.0;
  EXPECT_NEAR(chop(2) / first, 10.0, 1e-12);

  const double f2 = photon_of(4.46);
  cool_model::set_frequency(f2);
  const double second = chop(2);
  EXPECT_EQ(chop_cache.keep.column.freq1, f2);
  cool_model::set_frequency(f1);
  EXPECT_NEAR(chop(1) / first, 1.0, 1e-15);
  EXPECT_NE(second, first);

  freq.freq = nan;
  EXPECT_EQ(chop(1), 0.0);
  EXPECT_EQ(ohop(1), 0.0);
  freq.freq = f1;
  EXPECT_NEAR(chop(1) / first, 1.0, 1e-15);

  test_support::reset_library_state();
  cool_model::set_depth(0, 2000.0);
  freq.freq = 0.0;
  freq.waveno = 99.0;
  EXPECT_EQ(ohop(1), 0.0);
  EXPECT_EQ(ohop_cache.keep.column.freq1, 0.0);
  EXPECT_EQ(freq.waveno, 0.0);
}

// A depth beyond the model's last is worked out from its own temperature,
// as the depths of the model are, never from what was kept for an earlier
// model with more depths.
TEST_F(Photodissociation, DepthBeyondTheModel) {
  struct Molecule {
    double (*op)(int);
    void (*forget)();
  };
  const Molecule molecules[] = {{chop, [] { chop_cache = ChopCache{}; }},
                                {ohop, [] { ohop_cache = OhopCache{}; }}};
  for (const Molecule& m : molecules) {
    test_support::reset_library_state();
    cool_model::set_depth(0, 3000.0);
    cool_model::set_depth(1, 4000.0);
    cool_model::set_depth(2, 5000.0);
    cool_model::set_frequency(photon_of(5.05));
    const double earlier = m.op(3);
    // The same depths at a new temperature, the model cut to two depths.
    temp.t[2] = 2600.0;
    ++temp.itemp;
    const double want = m.op(3);  // depth 3 still inside the model
    EXPECT_NE(want, earlier);
    m.forget();
    ASSERT_EQ(m.op(3), want);
    m.op(1);  // keeps the three depths at 2600 K
    temp.t[2] = 5000.0;
    rhox.nrhox = 2;
    ++temp.itemp;
    EXPECT_EQ(m.op(3), earlier);
    m.forget();
    EXPECT_EQ(m.op(3), earlier);
  }
}

// A temperature that is not a number gives NaN, an infinite one nothing.
TEST_F(Photodissociation, UndefinedTemperatures) {
  rhox.nrhox = 1;
  cool_model::set_frequency(photon_of(5.0));
  temp.t[0] = nan;
  ++temp.itemp;
  EXPECT_TRUE(std::isnan(chop(1)));
  EXPECT_TRUE(std::isnan(ohop(1)));
  temp.t[0] = std::numeric_limits<double>::infinity();
  ++temp.itemp;
  EXPECT_EQ(chop(1), 0.0);
}

// A depth index outside the records ends the run.
TEST(PhotodissociationDeath, DepthOutsideTheRecords) {
  EXPECT_EXIT(chop(0), ::testing::ExitedWithCode(1), "chop: depth 0 is outside 1..99");
  EXPECT_EXIT(ohop(100), ::testing::ExitedWithCode(1), "ohop: depth 100 is outside 1..99");
}

}  // namespace
