// The ionization balance of hydrogen and helium against the Saha equation
// in closed form, with the library's own constants, and the routine on the
// records: what it writes, and every refusal.
#include "varnel7v/eos/pfsaha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "common/units.h"
#include "saha_fixture.h"
#include "support/library_state.h"
#include "support/scratch_dir.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using saha_test::depth;

double relative(double got, double want) {
  return std::abs(got - want) / std::abs(want);
}

// Hydrogenic levels from d1 to d2 (units of kT) of a stage of charge z,
// weight g: g e^(-I/kT) (Q(d2) - Q(d1)), Q(d) = (13.595 z^2/(kT d))^(3/2)
// (1/3 + d - d^2/2 - d^3/18 - d^4/120), with 1/3 and 1/18 to the binary32
// precision of the library's expansion.
double completion(double g, double ip, double lowering, double z, double tv,
                  double d1) {
  auto q = [&](double d) {
    const double c3 = 0.3333333432674408, c18 = 0.0555555559694767;
    return std::pow(13.595 * z * z / tv / d, 1.5) *
           (c3 + d - d * d / 2 - c18 * d * d * d - d * d * d * d / 120);
  };
  return g * std::exp(-ip / tv) * (q(lowering / tv) - q(d1));
}

// The lowering of stage 1 (eV) at the conditions d.
double lowering(const DepthConditions& d) {
  return saha_test::lowering(d.tk, d.p, d.xne);
}

// n(s+1)/n(s) = 4.8296e15 T^1.5 / ne U(s+1)/U(s) exp(-(I - lowering)/kT),
// the exponent capped at 75.
double saha_ratio(const DepthConditions& d, double u_low, double u_high,
                  double ip, double lowered) {
  return 4.8296e15 * std::pow(d.t, 1.5) / d.xne * u_high / u_low *
         std::exp(-std::min((ip - lowered) / d.tkev, 75.0));
}

// H I: 2 + sum of 2 n^2 exp(-E_n hc/kT) for n = 2..6, and the levels above
// 2595.92 cm-1 below the limit up to the lowered limit.
double hydrogen_partition(const DepthConditions& d) {
  const double e[] = {82259.105, 97492.302, 102823.893, 105291.651, 106632.16};
  double u = 2.0;
  for (int n = 2; n <= 6; ++n) u += 2.0 * n * n * std::exp(-e[n - 2] * d.hckt);
  const double ip = 109678.764 / saha_test::ev;
  return u +
         completion(2, ip, lowering(d), 1, d.tkev, d.hckt * 2595.9189453125);
}

struct Case {
  double t, xne, atoms;
  const char* what;
};

// Solar-like layers from the top of the photosphere to the hot deep
// layers, an ionized layer whose excess of ions enters the Debye length,
// a dense one whose lowering reaches the 1 eV cap and cool ones whose
// Saha exponent reaches its cap of 75.
const Case cases[] = {
    {3000, 1e10, 1e15, "cool"},
    {5000, 1e12, 1e16, "upper photosphere"},
    {6000, 1e14, 1e17, "photosphere"},
    {8000, 1e13, 1e15, "hot, thin"},
    {12000, 1e15, 1e16, "hot"},
    {20000, 1e15, 1e14, "ionized, ions in excess"},
    {10000, 1e22, 1e22, "dense: lowering capped at 1 eV"},
    {2000, 1e9, 1e15, "exponent capped"},
    {1500, 1e8, 1e14, "exponent capped, coolest"},
};

class BalanceTest : public ::testing::Test {
 protected:
  NnnTable packed = saha_test::published_columns();
  PartitionTables published{&packed, &pftab, &potion};

  Balance balance(std::int32_t z, std::int32_t nion, std::int32_t mode,
                  const DepthConditions& d) const {
    return ionization_balance(z, nion, mode, d, DepartureView{}, published);
  }
};

TEST_F(BalanceTest, HydrogenAgainstTheSahaEquation) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DepthConditions d = depth(c.t, c.xne, c.atoms);
    if (c.xne == 1e22) {
      ASSERT_EQ(lowering(d), 1.0);
    }
    const double ip = 109678.764 / saha_test::ev;
    if (c.t <= 2000) {
      ASSERT_GT((ip - lowering(d)) / d.tkev, 75.0);
    }

    const double u1 = hydrogen_partition(d);
    const double r = saha_ratio(d, u1, 1.0, ip, lowering(d));
    const double f1 = 1 / (1 + r), f2 = r / (1 + r);

    EXPECT_LT(relative(balance(1, 1, 3, d).values[0], u1), 1e-10);
    EXPECT_LT(relative(balance(1, 1, 1, d).values[0], f1 / u1), 1e-10);
    EXPECT_LT(relative(balance(1, 1, 2, d).values[0], f1), 1e-10);
    EXPECT_LT(relative(balance(1, 2, 2, d).values[0], f2), 1e-10);
    EXPECT_LT(relative(balance(1, 1, 4, d).values[0], f2), 1e-10);
    EXPECT_LT(relative(balance(1, 2, 14, d).values[0], f2), 1e-10);

    const Balance all = balance(1, 2, 12, d);
    ASSERT_EQ(all.count, 2);
    EXPECT_LT(relative(all.values[0], f1), 1e-10);
    EXPECT_LT(relative(all.values[1], f2), 1e-10);
    const Balance parts = balance(1, 2, 13, d);
    EXPECT_LT(relative(parts.values[0], u1), 1e-10);
    EXPECT_EQ(parts.values[1], 1.0);
    const Balance over = balance(1, 2, 11, d);
    EXPECT_LT(relative(over.values[0], f1 / u1), 1e-10);
    EXPECT_LT(relative(over.values[1], f2), 1e-10);
  }
}

// Helium at temperatures where its excited levels (20 eV up) add less than
// 1e-12: U(He I) = 1 and U(He II) = 2 with their hydrogenic completions
// (weights 4 and 2, z = 1 and 2), U(He III) = 1.
TEST_F(BalanceTest, HeliumAgainstTheSahaEquation) {
  for (const Case& c : cases) {
    if (c.t > 8000) continue;
    SCOPED_TRACE(c.what);
    const DepthConditions d = depth(c.t, c.xne, c.atoms);
    const double low = lowering(d);
    const double ip1 = 198310.76 / saha_test::ev;
    const double ip2 = 438908.85 / saha_test::ev;
    const double u1 =
        1 + completion(4, ip1, low, 1, d.tkev, d.hckt * 3625.704833984375);
    const double u2 =
        2 + completion(2, ip2, 2 * low, 2, d.tkev, d.hckt * 10387.90625);
    const double r2 = saha_ratio(d, u1, u2, ip1, low);
    const double r3 = saha_ratio(d, u2, 1.0, ip2, 2 * low);
    const double f1 = 1 / (1 + r2 + r2 * r3);
    const double want[] = {f1, f1 * r2, f1 * r2 * r3};

    const Balance parts = balance(2, 3, 13, d);
    EXPECT_LT(relative(parts.values[0], u1), 1e-10);
    EXPECT_LT(relative(parts.values[1], u2), 1e-10);
    EXPECT_EQ(parts.values[2], 1.0);
    const Balance all = balance(2, 3, 12, d);
    for (int s = 0; s < 3; ++s) {
      if (want[s] > 1e-300) {
        EXPECT_LT(relative(all.values[s], want[s]), 1e-10) << "stage " << s + 1;
      }
    }
    EXPECT_LT(relative(balance(2, 2, 4, d).values[0], want[1] + 2 * want[2]),
              1e-10);
  }
}

// ---- the routine on the records ------------------------------------------

class PfsahaTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::reset_library_state(); }

  // Depth j of the records at t, xne, atoms.
  static void set_depth(int j, double t, double xne, double atoms) {
    saha_test::set_records(j, depth(t, xne, atoms));
  }
};

// The routine writes row j of the caller's columns with what the balance
// gives for the depth's values and the library's tables, and nothing else.
TEST_F(PfsahaTest, WritesRowJOfTheColumnsItIsAskedFor) {
  set_depth(7, 5800, 3e13, 1e17);
  const DepthConditions d = depth(5800, 3e13, 1e17);
  struct Request {
    std::int32_t z, nion, mode, columns;
  };
  const Request requests[] = {{1, 1, 1, 1},     {2, 2, 2, 1},   {6, 3, 3, 1},
                              {26, 2, 4, 1},    {14, 2, 11, 2}, {12, 3, 12, 3},
                              {26, 10, 13, 10}, {8, 4, 14, 1}};
  for (const Request& q : requests) {
    SCOPED_TRACE(q.mode);
    std::array<depth_array, 12> answer{};
    for (auto& col : answer) col.fill(-7.0);
    pfsaha(7, q.z, q.nion, q.mode, answer);
    const Balance want = ionization_balance(q.z, q.nion, q.mode, d,
                                            DepartureView{}, PartitionTables{});
    for (int c = 0; c < 12; ++c) {
      for (int j = 0; j < max_depth; ++j) {
        if (c < q.columns && j == 6) {
          EXPECT_EQ(answer[c][j], want.values[c]) << c;
        } else {
          EXPECT_EQ(answer[c][j], -7.0) << c << " " << j;
        }
      }
    }
  }
}

// Every refusal: a message on the listing, one line on standard error, a
// non-zero exit status; the balance itself reports the fault.
TEST_F(PfsahaTest, RefusesWhatItCannotAnswer) {
  set_depth(3, 5800, 3e13, 1e17);
  set_depth(4, 5800, 0.0, 1e17);
  set_depth(5, 5800, -1e12, 1e17);
  set_depth(6, 5800, std::numeric_limits<double>::quiet_NaN(), 1e17);
  set_depth(8, 5800, std::numeric_limits<double>::infinity(), 1e17);
  struct Refusal {
    std::int32_t j, z, nion, mode, columns;
    const char* listing;
    const char* reason;
  };
  const Refusal refusals[] = {
      {0, 1, 1, 1, 1, " PFSAHA: NO DEPTH 0", "asked at depth 0"},
      {100, 1, 1, 1, 1, " PFSAHA: NO DEPTH 100", "asked at depth 100"},
      {3, 0, 1, 1, 1, " PFSAHA: NO ELEMENT 0", "asked for element 0"},
      {3, 100, 1, 1, 1, " PFSAHA: NO ELEMENT 100", "asked for element 100"},
      {3, 1, 0, 1, 1, " PFSAHA: STAGE 0 OF ELEMENT 1, WHICH HAS 2",
       "stage 0 of element 1, which has 2"},
      {3, 1, 3, 12, 3, " PFSAHA: STAGE 3 OF ELEMENT 1, WHICH HAS 2",
       "stage 3 of element 1"},
      {3, 26, 11, 1, 1, " PFSAHA: STAGE 11 OF ELEMENT 26, WHICH HAS 10",
       "stage 11 of element 26"},
      {3, 56, 32, 13, 40, " PFSAHA: STAGE 32 OF ELEMENT 56, WHICH HAS 3",
       "stage 32 of element 56"},
      {3, 1, 1, 0, 1, " PFSAHA: NO MODE 0", "asked in mode 0"},
      {3, 1, 1, 5, 1, " PFSAHA: NO MODE 5", "asked in mode 5"},
      {3, 1, 1, 10, 1, " PFSAHA: NO MODE 10", "asked in mode 10"},
      {3, 1, 1, 15, 1, " PFSAHA: NO MODE 15", "asked in mode 15"},
      {3, 1, 1, -11, 1, " PFSAHA: NO MODE -11", "asked in mode -11"},
      {3, 12, 3, 12, 2, " PFSAHA: 3 COLUMNS NEEDED",
       "given 2 columns for 3 values"},
      {4, 1, 1, 1, 1, " PFSAHA: ELECTRON DENSITY  0.000E+00 AT DEPTH  4",
       "electron density 0 cm-3 is not positive and finite at depth 4"},
      {4, 26, 2, 14, 1, " PFSAHA: ELECTRON DENSITY  0.000E+00 AT DEPTH  4",
       "electron density 0 cm-3 is not positive and finite at depth 4"},
      {5, 1, 1, 3, 1, " PFSAHA: ELECTRON DENSITY -1.000E+12 AT DEPTH  5",
       "electron density -1e\\+12 cm-3 is not positive and finite at depth 5"},
      {6, 1, 1, 2, 1, " PFSAHA: ELECTRON DENSITY        NaN AT DEPTH  6",
       "electron density is not a number at depth 6"},
      {8, 1, 1, 13, 1, " PFSAHA: ELECTRON DENSITY   Infinity AT DEPTH  8",
       "electron density inf cm-3 is not positive and finite at depth 8"},
  };
  test_support::ScratchDir dir;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.listing);
    std::vector<depth_array> answer(r.columns);
    ::setenv("FORT6", "listing", 1);
    EXPECT_EXIT(pfsaha(r.j, r.z, r.nion, r.mode, answer),
                ::testing::ExitedWithCode(common::exit_program_stop), r.reason);
    EXPECT_EQ(test_support::read_file("listing"),
              std::string(r.listing) + "\n");
    ::unsetenv("FORT6");
  }
  // Mode 3 forms no fractions and takes a zero electron density.
  std::array<depth_array, 1> u{};
  pfsaha(4, 1, 1, 3, u);
  EXPECT_GE(u[0][3], 2.0);
}

}  // namespace
