// The explicit level sums against the published partition functions of
// Barklem & Collet (2016, A&A 588, A96, table 8 as corrected in November
// 2022), and the weighting of their levels with departure coefficients.
#include "varnel7v/eos/level_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "saha_fixture.h"

namespace {

using namespace varnel7v;

double hckt(double t) {
  return saha_test::h / (saha_test::k_erg * t) * saha_test::c;
}

struct Published {
  ExplicitSpecies species;
  const char* name;
  double u3000, u5000;
};
const Published published[] = {
    {ExplicitSpecies::h1, "H I", 2.00000, 2.00000},
    {ExplicitSpecies::he1, "He I", 1.00000, 1.00000},
    {ExplicitSpecies::he2, "He II", 2.00000, 2.00000},
    {ExplicitSpecies::b1, "B I", 5.97080, 5.98564},
    {ExplicitSpecies::c1, "C I", 8.91124, 9.19239},
    {ExplicitSpecies::c2, "C II", 5.88018, 5.92772},
    {ExplicitSpecies::o1, "O I", 8.68009, 8.85532},
    {ExplicitSpecies::na1, "Na I", 2.00178, 2.06065},
    {ExplicitSpecies::mg1, "Mg I", 1.00025, 1.01678},
    {ExplicitSpecies::mg2, "Mg II", 2.00000, 2.00021},
    {ExplicitSpecies::al1, "Al I", 5.79075, 5.87971},
    {ExplicitSpecies::si1, "Si I", 8.62816, 9.45211},
    {ExplicitSpecies::si2, "Si II", 5.48529, 5.68276},
    {ExplicitSpecies::k1, "K I", 2.01222, 2.22592},
};

// With every departure coefficient 1 the sums are LTE partition functions
// of the lowest levels.  At 5000 K Na I and K I lack the levels above their
// lumped terms (3d, 4f, ...; 4d, 6s, ...), which the hydrogenic completion
// of the ionization balance supplies: 0.46% and 2.1% below the full sums.
TEST(ExplicitLevelSums, AgreeWithFullLevelSums) {
  for (const Published& p : published) {
    SCOPED_TRACE(p.name);
    const double r3 =
        explicit_level_sum(p.species, hckt(3000), {}) / p.u3000 - 1;
    const double r5 =
        explicit_level_sum(p.species, hckt(5000), {}) / p.u5000 - 1;
    EXPECT_LT(std::abs(r3), 3e-4);
    if (p.species == ExplicitSpecies::na1) {
      EXPECT_NEAR(r5, -4.65e-3, 1e-4);
    } else if (p.species == ExplicitSpecies::k1) {
      EXPECT_NEAR(r5, -2.088e-2, 1e-4);
    } else {
      EXPECT_LT(std::abs(r5), 3e-4);
    }
  }
}

TEST(ExplicitLevelSums, ColumnsAndCompletions) {
  std::set<std::int32_t> columns;
  for (int s = 0; s < explicit_species_count; ++s) {
    const auto species = static_cast<ExplicitSpecies>(s);
    const ExplicitSpeciesInfo& info = explicit_species_info(species);
    columns.insert(info.column);
    EXPECT_EQ(explicit_species_of_column(info.column), species);
  }
  EXPECT_EQ(columns, (std::set<std::int32_t>{1, 3, 4, 14, 45, 51, 52, 57, 63,
                                             64, 91, 354, 355, 367}));
  EXPECT_FALSE(explicit_species_of_column(2));
  EXPECT_FALSE(explicit_species_of_column(375));
  // Outside the table's columns, on both sides of the lookup's range.
  for (std::int32_t c : {-1, 0, 368, 100000}) {
    EXPECT_FALSE(explicit_species_of_column(c)) << c;
  }
  // C I, C II, O I and Si I have no completion; H I, He I and He II take
  // their column's weight, Mg I 4 and the others 2.
  for (ExplicitSpecies s : {ExplicitSpecies::c1, ExplicitSpecies::c2,
                            ExplicitSpecies::o1, ExplicitSpecies::si1}) {
    EXPECT_FALSE(explicit_species_info(s).corrected);
  }
  EXPECT_EQ(explicit_species_info(ExplicitSpecies::h1).weight, 0);
  EXPECT_EQ(explicit_species_info(ExplicitSpecies::mg1).weight, 4);
  EXPECT_EQ(explicit_species_info(ExplicitSpecies::si2).weight, 2);
  EXPECT_EQ(explicit_species_info(ExplicitSpecies::he1).e_cut,
            3625.704833984375);
}

// Departure coefficients at depth 5 of a record-shaped array.
class Departures : public ::testing::Test {
 protected:
  level_arrays<29> b = lte_levels<29>();
  static constexpr int at = 4;
  LevelCoefficients levels(int count) const {
    return {std::span<const depth_array>(b).first(count), at};
  }
};

TEST_F(Departures, RecordsAtTheirStartValuesGiveLte) {
  for (const Published& p : published) {
    const int k = explicit_species_info(p.species).levels;
    EXPECT_EQ(explicit_level_sum(p.species, hckt(6000), levels(k)),
              explicit_level_sum(p.species, hckt(6000), {}))
        << p.name;
  }
}

// C I at 8000 K: the ground term is 1 + 3 e(16.42) + 5 e(43.42), level 2
// (1D2) 5 e(10192.66), level 14 9 e(75254.93).
TEST_F(Departures, EachCoefficientWeightsItsLevel) {
  const double x = hckt(8000);
  auto e = [&](double energy) { return std::exp(-energy * x); };
  const double ground = 1 + 3 * e(16.42) + 5 * e(43.42);
  const double lte = explicit_level_sum(ExplicitSpecies::c1, x, {});

  struct Case {
    int level;
    double b, change;
  };
  const Case cases[] = {
      {1, 0.0, -ground},  // removes the whole split term
      {1, 2.5, 1.5 * ground},
      {2, 0.0, -5 * e(10192.66)},
      {2, 3.0, 2 * 5 * e(10192.66)},
      {14, 0.5, -0.5 * 9 * e(75254.93)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    b = lte_levels<29>();
    b[c.level - 1][at] = c.b;
    b[c.level - 1][at + 1] = 1e6;  // another depth: never read
    const double u = explicit_level_sum(ExplicitSpecies::c1, x, levels(14));
    EXPECT_NEAR(u - lte, c.change, 1e-12 * lte);
  }
}

// Cool gas: H I tends to 2 b1, He I to b1, O I to b1 (5 + 3 + 1 at its
// fine-structure energies of 158 and 227 cm-1, all but 5 frozen out).
TEST_F(Departures, CoolGasTendsToTheGroundTerm) {
  b[0][at] = 0.7;
  const double x = hckt(300);
  EXPECT_NEAR(explicit_level_sum(ExplicitSpecies::h1, x, levels(6)), 1.4,
              1e-15);
  EXPECT_NEAR(explicit_level_sum(ExplicitSpecies::he1, x, levels(29)), 0.7,
              1e-15);
  EXPECT_NEAR(explicit_level_sum(ExplicitSpecies::o1, hckt(10), levels(13)),
              3.5, 1e-9);
}

}  // namespace
