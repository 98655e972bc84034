// Collision-induced absorption of H2 pairs against the published absorption
// coefficients and the H2 dissociation equilibrium from published partition
// functions; the table's ends, the temperature limits and the kept H2
// densities.
#include "varnel7v/opacity/h2collop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "cool_model.h"
#include "varnel7v/opacity/cool_tables.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"

namespace {

using namespace varnel7v;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Absorption coefficients at 3000 K, cm-1 amagat-2: H2-H2 from Borysow,
// Jorgensen & Fu 2001 (JQSRT 68, 235), H2-He from Jorgensen, Hammer,
// Borysow & Falkesgaard 2000 (A&A 361, 283), at points of both grids.
struct Published {
  double nu, h2h2, h2he;
};
constexpr Published at_3000_k[] = {
    {1000.0, 0.4587e-05, 7.123e-06},
    {3000.0, 0.9367e-05, 4.116e-06},
    {7000.0, 0.6413e-06, 7.283e-07},
    {11000.0, 0.1089e-07, 1.678e-08},
};
constexpr double loschmidt = 2.6867811e19;  // cm-3, one amagat

TEST(H2Collisions, AgainstPublishedCoefficients) {
  for (const Published& p : at_3000_k) {
    const CollisionCoefficients k = h2_collision_coefficients(p.nu, 3000.0);
    EXPECT_NEAR(k.h2h2, std::log10(p.h2h2 / (loschmidt * loschmidt)), 0.002) << p.nu;
    EXPECT_NEAR(k.h2he, std::log10(p.h2he / (loschmidt * loschmidt)), 0.002) << p.nu;
  }
}

// n(H2) / n(H)^2 = (Q(H2) / Q(H)^2) (h^2 / (2 pi mu k T))^(3/2) exp(D0 / kT),
// mu = m_H / 2, Q(H) = 2, with Q(H2) of Barklem & Collet 2016 (A&A 588,
// A96, table 6) and D0 = 4.478007 eV; CODATA 2018 constants.
TEST(H2Collisions, DissociationEquilibrium) {
  struct Node {
    double t, q_h2;
  };
  const Node nodes[] = {{1000, 6.15984}, {1500, 9.41007}, {2000, 13.0843}, {3000, 22.2684},
                        {4000, 34.6011}, {5000, 50.7619}, {6000, 71.1512}, {7000, 95.8762},
                        {8000, 124.852}, {9000, 157.911}};
  const double h = 6.62607015e-27, k = 1.380649e-16, k_ev = 8.617333262e-5;
  const double m_h = 1.00782503207 * 1.66053906660e-24;
  for (const Node& n : nodes) {
    const double thermal = h * h / (2.0 * std::numbers::pi * (m_h / 2.0) * k * n.t);
    const double published =
        n.q_h2 / 4.0 * std::pow(thermal, 1.5) * std::exp(4.478007 / (k_ev * n.t));
    const double here = h2_equilibrium(n.t, constants::k_boltzmann_ev * n.t, std::log(n.t));
    EXPECT_NEAR(std::log10(here / published), 0.0, 0.035) << n.t;
  }
}

// The table's last column at 20000 cm-1 holds the reference values, and
// the coefficients are held at 1000 K below and at 7000 K above the table.
TEST(H2Collisions, EndsOfTheTable) {
  const CollisionCoefficients cold = h2_collision_coefficients(20000.0, 1000.0);
  EXPECT_EQ(cold.h2h2, -55.685);
  EXPECT_EQ(cold.h2he, -52.856);
  const CollisionCoefficients hot = h2_collision_coefficients(20000.0, 7000.0);
  EXPECT_EQ(hot.h2h2, -48.338);
  EXPECT_EQ(hot.h2he, -46.578);
  for (double nu : {0.0, 250.0, 4321.0, 20000.0}) {
    const CollisionCoefficients below = h2_collision_coefficients(nu, 500.0);
    const CollisionCoefficients at = h2_collision_coefficients(nu, 1000.0);
    EXPECT_EQ(below.h2h2, at.h2h2);
    EXPECT_EQ(below.h2he, at.h2he);
    const CollisionCoefficients above = h2_collision_coefficients(nu, 12000.0);
    const CollisionCoefficients top = h2_collision_coefficients(nu, 7000.0);
    EXPECT_EQ(above.h2h2, top.h2h2);
    EXPECT_EQ(above.h2he, top.h2he);
  }
  EXPECT_EQ(h2_collision_coefficients(0.0, 4000.0).h2h2, -46.0);
  EXPECT_EQ(h2_collision_coefficients(250.0, 4000.0).h2he, -44.288);
  // Below 0 cm-1 the first interval, its line extended as the
  // interpolation gives it (between -250 and 0 cm-1 the node index is
  // already 1), never an index before the table.
  for (double nu : {-100.0, -249.0, -1000.0}) {
    const double d = nu / 250.0;
    EXPECT_EQ(h2_collision_coefficients(nu, 4000.0).h2h2, h2h2[0][3] * (1.0 - d) + h2h2[1][3] * d)
        << nu;
    EXPECT_EQ(h2_collision_coefficients(nu, 4000.0).h2he, h2he[0][3] * (1.0 - d) + h2he[1][3] * d)
        << nu;
  }
  EXPECT_LT(h2_collision_coefficients(-1e300, 4000.0).h2he, -1e290);
  EXPECT_TRUE(
      std::isnan(h2_collision_coefficients(-std::numeric_limits<double>::infinity(), 2500.0).h2h2));
  EXPECT_TRUE(std::isnan(h2_collision_coefficients(nan, 4000.0).h2h2));
  EXPECT_TRUE(std::isnan(h2_collision_coefficients(3000.0, nan).h2he));
}

class H2collop : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    const double t[] = {500.0, 3000.0, 5500.0, 8000.0};
    for (int j = 0; j < 4; ++j) {
      cool_model::set_depth(j, t[j], 1e-7 * (j + 1));
      bhyd.xnfph[0][j] = 4e15 * (j + 1);  // n(H I) / U(H I)
      bhyd.bhyd[0][j] = 1.0 + 0.1 * j;
      bhe.xnfhe[0][j] = 1e15 * (j + 1);
    }
  }
};

TEST_F(H2collop, AbsorptionPerGram) {
  cool_model::set_wavenumber(3100.0);
  depth_array a{};
  h2collop(a);
  for (int j = 0; j < 4; ++j) {
    const double n_h = 2.0 * bhyd.xnfph[0][j] * bhyd.bhyd[0][j];
    const double n_h2 = n_h * n_h * h2_equilibrium(temp.t[j], temp.tkev[j], temp.tlog[j]);
    const CollisionCoefficients k = h2_collision_coefficients(freq.waveno, temp.t[j]);
    const double want = (std::pow(10.0, k.h2he) * bhe.xnfhe[0][j] + std::pow(10.0, k.h2h2) * n_h2) *
                        n_h2 / state.rho[j] * freq.stim[j];
    EXPECT_NEAR(a[j] / want, 1.0, 1e-13) << j;
  }
}

TEST_F(H2collop, NothingAbove20000) {
  cool_model::set_wavenumber(20000.5);
  depth_array a;
  a.fill(3.0);
  h2collop(a);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(a[j], 0.0);
  cool_model::set_wavenumber(19999.5);
  h2collop(a);
  for (int j = 0; j < 4; ++j) EXPECT_GT(a[j], 0.0);
}

// The H2 densities are computed on the first call whatever itemp holds (0
// included), kept while itemp stays, and recomputed when it changes; the
// wavenumber is stored at every call.
TEST_F(H2collop, KeptDensities) {
  cool_model::set_wavenumber(2000.0);
  freq.waveno = 0.0;
  bhe.xnfhe[0][1] = 0.0;  // H2-H2 alone: the absorption goes as n_H^4
  depth_array first{}, again{};
  h2collop(first);
  EXPECT_EQ(freq.waveno, freq.freq / constants::c_light);
  EXPECT_GT(first[1], 0.0);
  bhyd.xnfph[0][1] *= 2.0;
  h2collop(again);
  EXPECT_EQ(again[1], first[1]);
  temp.itemp = 1;
  h2collop(again);
  EXPECT_NEAR(again[1] / first[1], 16.0, 1e-12);
}

TEST_F(H2collop, FrequencyNotANumber) {
  freq.freq = nan;
  freq.stim.fill(0.5);
  depth_array a{};
  h2collop(a);
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isnan(a[j]));
}

}  // namespace
