// The transfer solver against analytic radiative transfer in semi-infinite
// plane-parallel atmospheres, on the 72 depths of a typical model.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hopf_function.h"
#include "transfer_model.h"
#include "varnel7v/numerics/expi.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/numerics/trasol_block.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace {

using ::testing::ExitedWithCode;
using transfer_model::set_directions;
using transfer_model::set_model;
using transfer_model::standard_depths;
using varnel7v::expi;
using varnel7v::mus;
using varnel7v::pzero;
using varnel7v::taushj;
using varnel7v::trasol;

double relative(double got, double want) { return std::abs(got / want - 1.0); }

// The surface result trasol(ifscat, ifsurf) has just left in the records,
// against the block form's for the same point in one lane of a block whose
// other lanes hold other sources: the same bits, so the analytic checks
// hold for the block form too.
void expect_block_agrees(int ifscat, int ifsurf) {
  using namespace varnel7v;
  const SurfaceModel model =
      make_surface_model(ifsurf, rhox.rhox, rhox.nrhox, mus.angle, mus.nmu);
  constexpr int lane = 5;
  std::vector<OptotRecord> points(trasol_block_points, optot);
  for (int p = 0; p < trasol_block_points; ++p) {
    if (p == lane) continue;
    for (int j = 0; j < rhox.nrhox; ++j) {
      points[p].scont[j] *= 1.0 + 0.1 * p;
      points[p].sigmac[j] += 0.01 * p;
    }
  }
  const std::vector<SurfaceValues> surface = transfer_model::in_blocks(ifscat, model, points);
  const int values = ifsurf == 1 ? 1 : mus.nmu;
  for (int v = 0; v < values; ++v) {
    const double want = ifsurf == 1 ? taushj.hnu[0] : mus.surfi[v];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(surface[lane][v]), std::bit_cast<std::uint64_t>(want))
        << "ifscat " << ifscat << " ifsurf " << ifsurf << " value " << v;
  }
}

// The fixed grid's operators, weights and sums are binary32: surface
// moments of smooth sources come out to a few 1e-7.  Moments mapped from
// the fixed grid onto the model depths carry the interpolation between the
// grid's points as well.
constexpr double surface_tolerance = 1e-6;
constexpr double mapped_tolerance = 1e-4;

// Constant source S: H = S E3(tau)/2, J = S (1 - E2(tau)/2), K(0) = S/6,
// I(0, mu) = S.
TEST(Trasol, ConstantSource) {
  const double s = 2.5;
  const std::vector<double> tau = set_model(standard_depths(), [&](double) { return s; });
  trasol(1, 1);
  EXPECT_LT(relative(taushj.hnu[0], s / 4.0), surface_tolerance);
  expect_block_agrees(1, 1);

  trasol(1, 0);
  EXPECT_LT(relative(pzero.knu[0], s / 6.0), surface_tolerance);
  for (std::size_t j = 0; j < tau.size(); ++j) {
    EXPECT_LT(relative(taushj.jnu[j], s * (1.0 - expi(2, tau[j]) / 2.0)), mapped_tolerance)
        << tau[j];
    EXPECT_NEAR(taushj.hnu[j] / s, expi(3, tau[j]) / 2.0, 2e-5) << tau[j];
  }

  // Emergent intensities from the fixed grid (scattering switch on) and
  // from the model grid (off).
  set_directions({1.0, 0.5, 0.1, 0.05});
  for (int ifscat : {1, 0}) {
    trasol(ifscat, 2);
    for (int mu = 0; mu < mus.nmu; ++mu) {
      EXPECT_LT(relative(mus.surfi[mu], s), 3e-6) << "ifscat " << ifscat << " mu " << mus.angle[mu];
    }
    expect_block_agrees(ifscat, 2);
  }
}

// Source linear in optical depth, S = A + B tau: H(0) = A/4 + B/6,
// I(0, mu) = A + B mu, and at depth H = A E3/2 + B (1/3 - E4/2),
// J = A (1 - E2/2) + B (tau + E3/2), K(0) = A/6 + B/8.
TEST(Trasol, LinearSource) {
  const double a = 1.0, b = 3.0;
  const std::vector<double> tau =
      set_model(standard_depths(), [&](double t) { return a + b * t; });
  for (int ifscat : {1, 0}) {
    trasol(ifscat, 1);
    EXPECT_LT(relative(taushj.hnu[0], a / 4.0 + b / 6.0), surface_tolerance) << ifscat;
    expect_block_agrees(ifscat, 1);
  }
  set_directions({1.0, 0.7, 0.3, 0.1});
  for (int ifscat : {1, 0}) {
    trasol(ifscat, 2);
    for (int mu = 0; mu < mus.nmu; ++mu) {
      EXPECT_LT(relative(mus.surfi[mu], a + b * mus.angle[mu]), 2e-6)
          << "ifscat " << ifscat << " mu " << mus.angle[mu];
    }
    expect_block_agrees(ifscat, 2);
  }
  trasol(1, 0);
  EXPECT_LT(relative(pzero.knu[0], a / 6.0 + b / 8.0), surface_tolerance);
  for (std::size_t j = 0; j < tau.size(); ++j) {
    const double t = tau[j];
    EXPECT_LT(relative(taushj.hnu[j], a * expi(3, t) / 2.0 + b * (1.0 / 3.0 - expi(4, t) / 2.0)),
              mapped_tolerance) << t;
    EXPECT_LT(relative(taushj.jnu[j], a * (1.0 - expi(2, t) / 2.0) + b * (t + expi(3, t) / 2.0)),
              mapped_tolerance) << t;
  }
}

// The grey atmosphere in radiative equilibrium: with S = 3 (tau + q(tau))
// and q the Hopf function, the flux is 1 at every depth, J = S, and
// K(0)/H = q(inf).
TEST(Trasol, GreyAtmosphereKeepsItsFlux) {
  const hopf::HopfFunction q;
  ASSERT_NEAR(q(0.0), 1.0 / std::sqrt(3.0), 1e-10);
  ASSERT_NEAR(q.at_infinity(), 0.710446, 1e-6);
  set_model(standard_depths(), [&](double t) { return 3.0 * (t + q(t)); });
  trasol(0, 0);
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    EXPECT_NEAR(taushj.hnu[j], 1.0, 3e-5) << taushj.taunu[j];
    EXPECT_LT(std::abs(taushj.jmins[j] / taushj.snu[j]), 3e-5) << taushj.taunu[j];
  }
  EXPECT_LT(relative(pzero.knu[0] / taushj.hnu[0], q.at_infinity()), 2e-6);
}

// Coherent isotropic scattering with a constant photon destruction
// probability eps and a constant Planck function B: S(0) = sqrt(eps) B.
// The binary32 operators on 51 points resolve this to 5e-6 at eps = 0.5
// and 6e-5 at eps = 0.1.
TEST(Trasol, ScatteringAtmosphereFollowsTheSquareRootLaw) {
  struct Case {
    double eps, tolerance;
  };
  for (const Case c : {Case{0.5, 1e-5}, Case{0.1, 1e-4}}) {
    set_model(standard_depths(), [](double) { return 1.0; }, 1.0 - c.eps);
    trasol(1, 0);
    EXPECT_LT(relative(taushj.snu[0], std::sqrt(c.eps)), c.tolerance) << c.eps;
    // Deep down the source function thermalizes.
    EXPECT_NEAR(taushj.snu[varnel7v::rhox.nrhox - 1], 1.0, 1e-9);
  }
}

TEST(Trasol, NearlyPureScatteringStopsAtTheSweepCap) {
  // At eps = 1e-4 the iteration needs far more than 51 sweeps; it stops
  // with a source function between the solution and its start.
  set_model(standard_depths(), [](double) { return 1.0; }, 1.0 - 1e-4);
  trasol(1, 0);
  EXPECT_TRUE(std::isfinite(taushj.snu[0]));
  EXPECT_GT(taushj.snu[0], 0.01);
  EXPECT_LT(taushj.snu[0], 1.0);
}

TEST(Trasol, OpticallyThickFirstDepthUsesDiffusionThroughout) {
  // S = A + B tau from tau = 25: the diffusion solution is exact, H = B/3,
  // J = S; and the pure-absorption flux comes from the fixed grid with S
  // continued along the chord through the first two depths.
  const double a = 2.0, b = 0.5;
  const std::vector<double> tau =
      set_model(standard_depths(25.0 / std::pow(10.0, -6.875)), [&](double t) { return a + b * t; });
  trasol(1, 0);
  for (std::size_t j = 0; j < tau.size(); ++j) {
    EXPECT_NEAR(taushj.hnu[j], b / 3.0, 1e-9) << tau[j];
    EXPECT_NEAR(taushj.jnu[j] / taushj.snu[j], 1.0, 1e-12) << tau[j];
  }
  EXPECT_EQ(pzero.knu[0], taushj.jnu[0] / 3.0);
  trasol(0, 1);
  EXPECT_LT(relative(taushj.hnu[0], a / 4.0 + b / 6.0), surface_tolerance);
  expect_block_agrees(0, 1);
  // With scattering the first depth's diffusion solution gives the flux.
  trasol(1, 1);
  EXPECT_NEAR(taushj.hnu[0], b / 3.0, 1e-9);
  expect_block_agrees(1, 1);
}

TEST(Trasol, ShallowModelIsExtrapolatedBelowItsLastDepth) {
  // Optical depths up to 5 only: the fixed grid below is filled along the
  // last chord, exact for a linear source.
  const double a = 1.0, b = 3.0;
  set_model(standard_depths(0.05), [&](double t) { return a + b * t; });
  trasol(1, 1);
  EXPECT_LT(relative(taushj.hnu[0], a / 4.0 + b / 6.0), surface_tolerance);
  expect_block_agrees(1, 1);
}

TEST(Trasol, SurfaceModeThreeIsTheFullSolution) {
  set_model(standard_depths(), [](double t) { return 1.0 + t; }, 0.3);
  trasol(1, 0);
  const auto full = taushj;
  const double knu = pzero.knu[0];
  taushj = {};
  trasol(1, 3);
  EXPECT_EQ(std::memcmp(&taushj, &full, sizeof full), 0);
  EXPECT_EQ(pzero.knu[0], knu);
}

TEST(Trasol, ScatteringFractionIsClearedOnlyForTheFullAbsorptionSolution) {
  set_model(standard_depths(), [](double) { return 1.0; }, 0.4);
  trasol(0, 1);
  EXPECT_NEAR(varnel7v::abtot.alpha[10], 0.4, 1e-15);
  trasol(0, 0);
  EXPECT_EQ(varnel7v::abtot.alpha[10], 0.0);
}

// The exponentials of the fixed grid follow the directions: a later call
// with other directions gets correct intensities, and a direction that
// stays gets the same bits.
TEST(Trasol, FixedGridIntensitiesFollowChangedDirections) {
  const double a = 1.0, b = 3.0;
  set_model(standard_depths(), [&](double t) { return a + b * t; });
  set_directions({1.0, 0.5});
  trasol(1, 2);
  const double at_half = mus.surfi[1];
  set_directions({0.2, 0.5, 0.9});
  trasol(1, 2);
  for (int mu = 0; mu < 3; ++mu) {
    EXPECT_LT(relative(mus.surfi[mu], a + b * mus.angle[mu]), 2e-6) << mus.angle[mu];
  }
  EXPECT_EQ(std::bit_cast<std::uint64_t>(mus.surfi[1]), std::bit_cast<std::uint64_t>(at_half));
}

TEST(TrasolDeath, ModelsAndDirectionsOutsideTheRecordsStopTheRun) {
  set_model(standard_depths(), [](double) { return 1.0; });
  varnel7v::rhox.nrhox = 1;
  EXPECT_EXIT(trasol(1, 1), ExitedWithCode(1), "trasol: the model has 1 depth points");
  varnel7v::rhox.nrhox = 72;
  mus.nmu = 21;
  EXPECT_EXIT(trasol(1, 2), ExitedWithCode(1), "21 directions exceed the limit of 20");
  set_directions({1.0, 0.0});
  EXPECT_EXIT(trasol(0, 2), ExitedWithCode(1), "direction 2 is not positive");
}

}  // namespace
