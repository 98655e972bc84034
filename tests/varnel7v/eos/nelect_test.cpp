// The electron density against an independent root of charge conservation
// (bisection on the same physics: the library's partition functions, the
// potentials, the Saha equation with its lowering written out here), the
// damped iteration's behaviour, its listing and its stop.
#include "varnel7v/eos/nelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/units.h"
#include "eos_fixture.h"
#include "saha_fixture.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/potion.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
using eos_test::EosTest;
using eos_test::Layer;

// Free electrons per nucleus of element z over its stages 1..top, by the
// Saha equation n(s)/n(s-1) = 4.8296e15 T^1.5 / ne U(s)/U(s-1)
// exp(-(I(s-1) - (s-1) lowering)/kT), the exponent at most 75, with the
// partition functions of the library at this depth.
double electrons_per_nucleus(int z, int top, double t, double p, double xne) {
  const double tk = eos_test::k_erg * t, tv = eos_test::k_ev * t;
  const DepthConditions d{
      t, tk, tv, std::log(t), eos_test::h / tk * eos_test::c, p, xne};
  const Balance u =
      ionization_balance(z, top, 13, d, DepartureView{}, PartitionTables{});
  const double low = saha_test::lowering(tk, p, xne);
  std::vector<double> lg(top + 1, 0.0);
  for (int s = 2; s <= top; ++s) {
    double ip = potion.pot[potion_slot(z, s - 1) - 1] / 8065.479;
    const double exponent = std::min((ip - (s - 1) * low) / tv, 75.0);
    lg[s] = lg[s - 1] + std::log(4.8296e15 * t * std::sqrt(t) / xne) +
            std::log(u.values[s - 1] / u.values[s - 2]) - exponent;
  }
  const double most = *std::max_element(lg.begin() + 1, lg.end());
  double sum = 0.0, electrons = 0.0;
  for (int s = 1; s <= top; ++s) {
    sum += std::exp(lg[s] - most);
    electrons += (s - 1) * std::exp(lg[s] - most);
  }
  return electrons / sum;
}

// The root of ne = sum over the donors of xabund (p/kT - ne) e(ne), by
// bisection on ln ne.
double charge_balance_root(double t, double p) {
  const double xntot = p / (eos_test::k_erg * t);
  auto excess = [&](double xne) {
    double sum = 0.0;
    for (const Donor& donor : donors) {
      const double x = elem.xabund[donor.z - 1];
      if (x == 0.0) continue;
      const int top = std::min(donor.nion + 2, stage_layout(donor.z).stages);
      sum += x * (xntot - xne) * electrons_per_nucleus(donor.z, top, t, p, xne);
    }
    return sum - xne;
  };
  double lo = std::log(xntot * 1e-14), hi = std::log(xntot * 0.999);
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (excess(std::exp(mid)) > 0 ? lo : hi) = mid;
  }
  return std::exp(0.5 * (lo + hi));
}

class NelectTest : public EosTest {
 protected:
  // nelect on the model, each depth against the root; returns the largest
  // relative difference.
  double worst_against_root() {
    nelect();
    double worst = 0.0;
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double root = charge_balance_root(temp.t[j], state.p[j]);
      const double d = std::abs(state.xne[j] / root - 1.0);
      EXPECT_LT(d, 1e-3) << "depth " << j + 1 << " T " << temp.t[j];
      worst = std::max(worst, d);
      EXPECT_DOUBLE_EQ(state.xnatom[j], state.p[j] / temp.tk[j] - state.xne[j]);
      EXPECT_DOUBLE_EQ(state.rho[j], state.xnatom[j] * elem.wtmole * 1.66e-24);
    }
    return worst;
  }
};

TEST_F(NelectTest, SolarDemoModelAgainstTheRoot) {
  eos_test::solar_abundances();
  eos_test::set_demo_model();
  const double worst = worst_against_root();
  RecordProperty("worst_relative_difference", ::testing::PrintToString(worst));
  // From metals near the top to ionized hydrogen in the deep layers.
  EXPECT_LT(state.xne[0] / state.xnatom[0], 1e-3);
  EXPECT_GT(state.xne[71] / state.xnatom[71], 0.01);
}

TEST_F(NelectTest, HydrogenHeliumGasAgainstTheRoot) {
  eos_test::hydrogen_helium();
  eos_test::set_model({{3500, 1e4},
                       {4500, 1e5},
                       {6000, 1e5},
                       {8000, 1e4},
                       {10000, 1e3},
                       {15000, 1e4},
                       {25000, 1e3},
                       {40000, 1e2}});
  const double worst = worst_against_root();
  RecordProperty("worst_relative_difference", ::testing::PrintToString(worst));
  // Helium twice ionized in the hottest layer.
  EXPECT_GT(state.xne[7] / state.xnatom[7], 1.05);
}

TEST_F(NelectTest, SolarAbundancesAtSeveralTemperaturesAndPressures) {
  eos_test::solar_abundances();
  eos_test::set_model({{3000, 1e3},
                       {4000, 1e5},
                       {5000, 1e4},
                       {5800, 1e5},
                       {7000, 1e6},
                       {9000, 1e5},
                       {12000, 1e4},
                       {20000, 1e3}});
  const double worst = worst_against_root();
  RecordProperty("worst_relative_difference", ::testing::PrintToString(worst));
}

// One depth: the start is half the particles; no donor is dropped there.
TEST_F(NelectTest, OneDepthStartsFromHalfTheParticles) {
  eos_test::solar_abundances();
  eos_test::set_model({{5000, 1e4}});
  nelect();
  EXPECT_LT(std::abs(state.xne[0] / charge_balance_root(5000, 1e4) - 1), 1e-3);
}

// The listing only at the last iteration; the results are the same.
TEST_F(NelectTest, ContributionsListedAtTheLastIteration) {
  eos_test::solar_abundances();
  eos_test::set_model({{4500, 1e4}, {6000, 1e5}});
  iter.iter = 1;
  iter.numits = 2;
  nelect();
  const depth_array quiet = state.xne;
  EXPECT_EQ(listing(), "");
  iter.iter = 2;
  nelect();
  EXPECT_EQ(state.xne, quiet);
  // The heading: a page, three empty records, the title, and the ten
  // symbols (A2 of their cells) twice.
  std::vector<std::string> rows = listing_rows();
  std::string heads;
  for (const char* s :
       {"H ", "HE", "C ", "NA", "MG", "AL", "SI", "K ", "CA", "FE"}) {
    heads += std::string("    ") + s;
  }
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "1");
  EXPECT_EQ(rows[1] + rows[2] + rows[3], "");
  EXPECT_EQ(rows[4], std::string(50, ' ') + "ELECTRON CONTRIBUTIONS");
  EXPECT_EQ(rows[5], "  " + heads + heads);
  // Two rows: the depth, ten shares of xne summing to about 1, ten
  // electrons per nucleus.
  rows.erase(rows.begin(), rows.begin() + 6);
  ASSERT_EQ(rows.size(), 2u);
  for (int j = 0; j < 2; ++j) {
    ASSERT_EQ(rows[j].size(), 3u + 20 * 6);
    EXPECT_EQ(std::stoi(rows[j].substr(0, 3)), j + 1);
    double shares = 0.0;
    for (int i = 0; i < 10; ++i)
      shares += std::stod(rows[j].substr(3 + 6 * i, 6));
    EXPECT_NEAR(shares, 1.0, 0.01);
    // Hydrogen's electrons per nucleus is its ionized fraction.
    const double eh = std::stod(rows[j].substr(3 + 60, 6));
    EXPECT_GE(eh, 0.0);
    EXPECT_LE(eh, 1.0);
  }
}

// ---- the iteration on values ----------------------------------------------

std::array<double, donor_count> only_hydrogen() {
  std::array<double, donor_count> a{};
  a[0] = 1.0;
  return a;
}

// Pure hydrogen at a fixed ionized fraction: the fixed point is
// f N / (1 + f); every pass halves the distance to it.
TEST(ElectronDensityIteration, DampedPassesToTheFixedPoint) {
  const double n = 1e16, f = 0.25;
  std::vector<int> calls(donor_count, 0);
  auto electrons = [&](int i, double) {
    ++calls[i];
    return i == 0 ? f : 0.0;
  };
  const ElectronDensity top =
      electron_density(n, 0.5 * n, false, only_hydrogen(), electrons);
  ASSERT_TRUE(top.converged);
  EXPECT_LT(std::abs(top.xne / (f * n / (1 + f)) - 1), 1e-3);
  EXPECT_EQ(top.xnatom, n - top.xne);
  // At the top no donor is dropped: every pass asks all ten.
  EXPECT_EQ(calls[9], top.passes);
  // Below it the donors without electrons are dropped after one pass.
  calls.assign(donor_count, 0);
  const ElectronDensity below =
      electron_density(n, 0.5 * n, true, only_hydrogen(), electrons);
  EXPECT_EQ(calls[0], below.passes);
  EXPECT_EQ(calls[9], 1);
  EXPECT_EQ(below.xne, top.xne);
  // A start at the fixed point converges in the first pass.
  const ElectronDensity at_root =
      electron_density(n, f * n / (1 + f), true, only_hydrogen(), electrons);
  EXPECT_EQ(at_root.passes, 1);
}

// A balance that jumps across its root: the damped values settle on a
// cycle of two (5/3 and 7/3 of 1e12) and never converge; the iteration
// stops after the 200th pass.
TEST(ElectronDensityIteration, OscillationStopsAtTheLastPass) {
  int calls = 0;
  auto jumping = [&](int i, double xne) {
    if (i == 0) ++calls;
    return i == 0 ? (xne < 2e12 ? 3e-4 : 1e-4) : 0.0;
  };
  const ElectronDensity r =
      electron_density(1e16, 1.9e12, true, only_hydrogen(), jumping);
  EXPECT_FALSE(r.converged);
  EXPECT_EQ(r.passes, max_electron_passes);
  EXPECT_EQ(calls, max_electron_passes);
}

}  // namespace
