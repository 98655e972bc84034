// The packed partition-function table of the ionization balance: the given
// columns, the packing, the physics every column must show, the safety of
// the run-time asymptotic correction, and an independent level sum.
#include "varnel7v/eos/nnn_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "reference_partition_functions.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/potion.h"

namespace {

using varnel7v::nnn;
using varnel7v::nnn_columns;

constexpr int points = 10;

// One column taken apart: word w = A x 100000 + B x 10 + d packs the values
// at points 2w - 1 (A) and 2w (B) in units of 10^(d - 4).
struct Decoded {
  std::array<double, points> u{};
  std::array<double, points> unit{};
  std::array<int, 5> digit{};
  std::array<int, 5> high{};  // B of each word
  int ip_milli_ev = 0;
  int g = 0;
};

Decoded decode(int column) {
  constexpr double units[] = {0.001, 0.01, 0.1, 1.0};
  const auto& w = nnn[column - 1];
  Decoded c;
  for (int i = 0; i < 5; ++i) {
    const int a = w[i] / 100000, rest = w[i] - 100000 * a, b = rest / 10, d = rest - 10 * b;
    c.digit[i] = d;
    c.high[i] = b;
    const double unit = d >= 1 && d <= 4 ? units[d - 1] : std::nan("");
    c.u[2 * i] = a * unit;
    c.u[2 * i + 1] = b * unit;
    c.unit[2 * i] = c.unit[2 * i + 1] = unit;
  }
  c.ip_milli_ev = w[5] / 100;
  c.g = w[5] % 100;
  return c;
}

// Element and stage of a column, as the balance lays the table out.
struct Stage {
  int z, stage;
};

Stage stage_of(int column) {
  constexpr int locz[29] = {1,  3,  6,  10, 14, 18, 22,  27,  33,  39,
                            45, 51, 57, 63, 69, 75, 81,  86,  91,  96,
                            101, 106, 111, 116, 121, 126, 131, 136, 141};
  if (column >= 367) return {8, column - 366};
  if (column >= 360) return {7, column - 359};
  if (column >= 354) return {6, column - 353};
  if (column >= 141) return {(column - 54) / 3, (column - 54) % 3 + 1};
  int z = 1;
  while (locz[z] <= column) ++z;
  return {z, column - locz[z - 1] + 1};
}

std::string name_of(int column) {
  const Stage s = stage_of(column);
  std::string symbol(varnel7v::element_table::symbols[s.z - 1]);
  for (std::size_t i = 1; i < symbol.size(); ++i) symbol[i] = static_cast<char>(symbol[i] + 32);
  static const char* const roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  return symbol + " " + roman[s.stage - 1];
}

TEST(NnnTable, ColumnLayoutNamesTheStages) {
  EXPECT_EQ(name_of(1), "H I");
  EXPECT_EQ(name_of(2), "H II");
  EXPECT_EQ(name_of(69), "P I");
  EXPECT_EQ(name_of(140), "Ni V");
  EXPECT_EQ(name_of(141), "Cu I");
  EXPECT_EQ(name_of(353), "Es III");
  EXPECT_EQ(name_of(354), "C I");
  EXPECT_EQ(name_of(366), "N VII");
  EXPECT_EQ(name_of(374), "O VIII");
}

// Every cell that is given outright.
TEST(NnnTable, GivenCellsAreExact) {
  const std::array<std::int32_t, 6> h_i = {200020001, 200020011, 201620881,
                                           231228281, 378953411, 1359502};
  EXPECT_EQ(nnn[0], h_i);
  struct Given {
    int column;
    std::array<double, points> u;  // NaN: not given
    int g;
  };
  const double no = std::nan("");
  const Given given[] = {
      {2, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0},
      {3, {1.0, 1.0, 1.0, 1.001, 1.021, 1.124, 1.450, 2.206, 3.630, 5.945}, 4},
      {4, {no, no, no, no, no, no, no, no, no, no}, 2},
      {69, {no, no, no, no, no, no, no, no, no, no}, 0},
      {354, {8.932, 9.227, 9.61, 10.04, 10.53, 11.26, 12.63, 15.2, 19.61, 26.43}, 8},
  };
  for (const Given& c : given) {
    const Decoded d = decode(c.column);
    EXPECT_EQ(d.g, c.g) << name_of(c.column);
    for (int m = 0; m < points; ++m)
      if (!std::isnan(c.u[m])) {
        EXPECT_NEAR(d.u[m], c.u[m], 1e-9) << name_of(c.column) << " point " << m + 1;
      }
  }
  // The C I words with their scale digits 1 and 2.
  EXPECT_EQ(decode(354).digit, (std::array<int, 5>{1, 2, 2, 2, 2}));
}

// Word 6 carries the ionization potential the balance uses, in 0.001 eV
// (8065.479 cm-1 per eV; the stage below's where a slot holds 0), except
// hydrogen's given 13.595 eV.
TEST(NnnTable, WordSixCarriesTheIonizationPotential) {
  for (int column = 2; column <= nnn_columns; ++column) {
    const Stage s = stage_of(column);
    const std::int32_t slot = varnel7v::potion_slot(s.z, s.stage);
    double ip = varnel7v::potion.pot[slot - 1];
    if (ip == 0.0) ip = varnel7v::potion.pot[slot - 2];
    EXPECT_EQ(decode(column).ip_milli_ev, std::lround(ip / 8065.479 * 1000.0)) << name_of(column);
  }
}

TEST(NnnTable, WordsAreWellFormedWithFourSignificantDigits) {
  for (int column = 1; column <= nnn_columns; ++column) {
    const Decoded d = decode(column);
    for (int i = 0; i < 5; ++i) {
      EXPECT_GE(d.digit[i], 1) << name_of(column);
      EXPECT_LE(d.digit[i], 4) << name_of(column);
      // The finest unit that holds the larger value: half a unit is at most
      // 5e-4 of it.
      if (d.digit[i] > 1) {
        EXPECT_GE(d.high[i], 1000) << name_of(column) << " word " << i + 1;
      }
    }
    EXPECT_GT(d.ip_milli_ev, 0) << name_of(column);
    EXPECT_EQ(d.g % 2, 0) << name_of(column);
  }
}

TEST(NnnTable, PartitionFunctionsRiseWithTemperatureFromAtLeastOne) {
  for (int column = 1; column <= nnn_columns; ++column) {
    const Decoded d = decode(column);
    EXPECT_GE(d.u[0], 1.0) << name_of(column);
    for (int m = 1; m < points; ++m) EXPECT_GE(d.u[m], d.u[m - 1]) << name_of(column) << " point " << m + 1;
  }
}

TEST(NnnTable, BareNucleiAndOneElectronIons) {
  // A bare nucleus: U = 1, no correction.  One electron: U = 2 at the low
  // points, correction weight 2 (the bare nucleus above has weight 1).
  for (int column : {2, 5, 9}) {
    const Decoded d = decode(column);
    EXPECT_EQ(d.g, 0) << name_of(column);
    for (int m = 0; m < points; ++m) EXPECT_EQ(d.u[m], 1.0) << name_of(column);
  }
  for (int column : {8, 13, 359, 366, 374}) {
    const Decoded d = decode(column);
    EXPECT_EQ(d.g, 2) << name_of(column);
    EXPECT_EQ(d.u[0], 2.0) << name_of(column);
  }
}

// The balance adds g exp(-IP/kT) (Q(potlo/kT) - Q(0.1/kT)) to the table's
// value for a stage lowered by potlo >= 0.1 eV at T >= 4 t2000, taking off
// the hydrogenic levels bound by less than potlo.  The table holds them, so
// the result stays positive.
TEST(NnnTable, RunTimeCorrectionKeepsEveryColumnPositive) {
  int checked = 0;
  for (int column = 1; column <= nnn_columns; ++column) {
    const Decoded d = decode(column);
    if (d.g == 0) continue;
    const double ip = d.ip_milli_ev / 1000.0, z = stage_of(column).stage;
    const double t2000 = ip * 2000.0 / 11.0;
    for (int step = 80; step <= 210; ++step) {  // T = 4 to 10.5 t2000
      const double x = step / 20.0, t = x * t2000, tv = 8.6171e-5 * t;
      const double p = x - 0.5;
      const int it = std::min(9, std::max(1, static_cast<int>(p)));
      const double u = d.u[it - 1] + (d.u[it] - d.u[it - 1]) * (p - it);
      auto q = [&](double dd) {
        const double s = std::sqrt(13.595 * z * z / tv / dd);
        return s * s * s *
               (0.3333333432674408 +
                dd * (1.0 - dd * (0.5 + dd * (0.0555555559694767 + dd / 120.0))));
      };
      for (int centi_ev = 10; centi_ev <= 30; ++centi_ev) {
        const double potlo = centi_ev / 100.0;
        const double corrected = u + d.g * std::exp(-ip / tv) * (q(potlo / tv) - q(0.1 / tv));
        ASSERT_GT(corrected, 0.0) << name_of(column) << " at " << x << " t2000, lowered "
                                  << potlo << " eV";
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

// Cells between 4000 and 6000 K against Barklem & Collet's sums over the
// same NIST levels (all of them, no completion): within 2 %.  Francium's
// ionization potential lies 2.6 % below the level list's limit, so its
// Rydberg completion sits lower and counts more: 3 %.
TEST(NnnTable, AgreesWithIndependentLevelSums) {
  const test_support::ReferencePartitionFunctions reference;
  if (!reference.available()) GTEST_SKIP() << "shared data folder not found";
  int cells = 0;
  double worst = 0.0;
  std::string worst_at;
  for (int column = 1; column <= nnn_columns; ++column) {
    const std::string name = name_of(column);
    if (test_support::ReferencePartitionFunctions::excluded(name)) continue;
    const Decoded d = decode(column);
    const double t2000 = d.ip_milli_ev / 1000.0 * 2000.0 / 11.0;
    for (int m = 1; m <= points; ++m) {
      const double t = (m + 0.5) * t2000;
      if (t < 4000.0 || t > 6000.0) continue;
      const double u = reference.at(name, t);
      if (std::isnan(u)) continue;
      ++cells;
      const double off = d.u[m - 1] / u - 1.0;
      EXPECT_LT(std::fabs(off), name == "Fr I" ? 0.03 : 0.02) << name << " at " << t << " K";
      if (name != "Fr I" && std::fabs(off) > std::fabs(worst)) {
        worst = off;
        worst_at = name + " at " + std::to_string(static_cast<int>(t)) + " K";
      }
    }
  }
  EXPECT_GT(cells, 150);
  std::printf("%d cells; largest difference apart from Fr I %+.2f%% (%s)\n", cells,
              100.0 * worst, worst_at.c_str());
}

}  // namespace
