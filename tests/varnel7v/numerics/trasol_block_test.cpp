// The block form of the transfer solver against the one-point trasol: a
// block of points of different kinds side by side (scattering and pure
// absorption, points that converge at once, late or never, points whose
// first depth is optically thick, sources at the floor) must give every
// point trasol's result bit for bit, whatever its neighbours in the block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/library_state.h"
#include "transfer_model.h"
#include "varnel7v/numerics/block_kernels.h"
#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/numerics/trasol_block.h"
#include "varnel7v/records/matxj.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace {

using namespace varnel7v;
using detail::block_points;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The 72 column masses of a typical model, log10 from -6.875 to 2.
std::vector<double> column_masses() {
  std::vector<double> r(72);
  for (int j = 0; j < 72; ++j) r[j] = std::pow(10.0, -6.875 + 0.125 * j);
  return r;
}

// Point i of a varied set: the opacity scale sets where the optical depths
// lie (1e9 puts the first depth below optical depth 20, 1e-3 ends the
// model above it), the albedo how slowly the iteration converges (0.9999
// runs into the sweep cap), the source its shape (1e-39 lies below the
// floor of the fixed grid).
OptotRecord varied_point(int i, const std::vector<double>& rhox) {
  static const double scales[] = {1.0, 0.05, 1e9, 1e-3, 3.0, 1.0, 20.0};
  static const double albedos[] = {0.0, 0.3, 0.9, 0.9999, -1.0, 0.5, 1e-9, 0.7};
  const double scale = scales[i % 7];
  const double albedo = albedos[i % 8];
  const int source = i % 5;
  OptotRecord op;
  for (std::size_t j = 0; j < rhox.size(); ++j) {
    const double tau = scale * rhox[j];
    // A negative albedo stands for one varying with depth.
    const double a = albedo >= 0.0 ? albedo : 0.5 + 0.45 * std::sin(0.3 * j);
    const double line_share = 0.1 + 0.05 * (i % 3);
    op.acont[j] = scale * (1.0 - a) * (1.0 - line_share);
    op.aline[j] = scale * (1.0 - a) * line_share;
    op.sigmac[j] = scale * a * 0.8;
    op.sigmal[j] = scale * a * 0.2;
    double s = 0.0;
    switch (source) {
      case 0: s = 1.0 + 3.0 * tau; break;
      case 1: s = 2.5; break;
      case 2: s = std::exp(-0.1 * j) + 1e-3 * i; break;
      case 3: s = 1e-39 * (1 + j % 3); break;
      default: s = 1e-5 * (1.0 + tau + 0.01 * i); break;
    }
    op.scont[j] = s;
    op.sline[j] = s * (1.0 + 0.1 * std::cos(0.2 * j + i));
  }
  return op;
}

// trasol's surface result for one point, through the shared records.
SurfaceValues one_point(int ifscat, int ifsurf, const OptotRecord& op) {
  optot = op;
  trasol(ifscat, ifsurf);
  SurfaceValues v{};
  if (ifsurf == 1) {
    v[0] = taushj.hnu[0];
  } else {
    for (int mu = 0; mu < mus.nmu; ++mu) v[mu] = mus.surfi[mu];
  }
  return v;
}

struct Mode {
  int ifscat, ifsurf;
};

void PrintTo(const Mode& m, std::ostream* os) {
  *os << "ifscat " << m.ifscat << " ifsurf " << m.ifsurf;
}

class TrasolBlock : public testing::TestWithParam<Mode> {
 protected:
  void SetUp() override { test_support::reset_library_state(); }
};

TEST_P(TrasolBlock, EveryPointGetsTheOnePointResultBitForBit) {
  const Mode mode = GetParam();
  const std::vector<double> rhox_values = column_masses();
  const int n = static_cast<int>(rhox_values.size());
  rhox.nrhox = n;
  std::copy(rhox_values.begin(), rhox_values.end(), rhox.rhox.begin());
  const std::vector<double> angles = {1.0, 0.6, 0.25, 0.05};
  mus.nmu = static_cast<int>(angles.size());
  std::copy(angles.begin(), angles.end(), mus.angle.begin());
  const SurfaceModel model = make_surface_model(mode.ifsurf, rhox.rhox, n, mus.angle, mus.nmu);

  // Two full blocks and a part of one.
  const int points = 2 * block_points + 5;
  std::vector<OptotRecord> ops;
  for (int i = 0; i < points; ++i) ops.push_back(varied_point(i, rhox_values));
  const std::vector<SurfaceValues> block = transfer_model::in_blocks(mode.ifscat, model, ops);

  const int values = mode.ifsurf == 1 ? 1 : mus.nmu;
  for (int i = 0; i < points; ++i) {
    const SurfaceValues want = one_point(mode.ifscat, mode.ifsurf, ops[i]);
    SurfaceValues single{};
    trasol_surface(mode.ifscat, model, ops[i], single);
    for (int v = 0; v < values; ++v) {
      EXPECT_TRUE(same_bits(block[i][v], want[v]))
          << "point " << i << " value " << v << ": " << block[i][v] << " against " << want[v];
      EXPECT_TRUE(same_bits(single[v], want[v])) << "point " << i << " value " << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TrasolBlock,
                         testing::Values(Mode{1, 1}, Mode{0, 1}, Mode{1, 2}, Mode{0, 2}),
                         [](const testing::TestParamInfo<Mode>& info) {
                           return "scattering" + std::to_string(info.param.ifscat) +
                                  "_surface" + std::to_string(info.param.ifsurf);
                         });

// Lanes of one block with different problems, some not iterated at all:
// each iterated lane ends with the one-point values after the one-point
// number of sweeps.
TEST(FixedGridIterationBlock, EveryLaneAsTheOnePointIteration) {
  using detail::GridFloats;
  struct Lane {
    GridFloats xs, xsbar, xalpha, diag;
  };
  std::vector<Lane> lanes(block_points);
  detail::GridFloatLanes xs, xsbar, xalpha, diag;
  detail::FloatMask active{};
  for (int p = 0; p < block_points; ++p) {
    Lane& lane = lanes[p];
    for (int l = 0; l < nxtau; ++l) {
      const double albedos[] = {0.0, 0.5, 0.9, 0.9999, 0.5 + 0.49 * std::cos(1.3 * l + p)};
      const float a = static_cast<float>(albedos[p % 5]);
      const float s = p == 7 ? (l % 3 == 0 ? 1e-39f : 1e-45f)
                             : static_cast<float>(1.0 + p * l + std::sin(0.7 * l));
      const float sbar = std::max(s, static_cast<float>(1e-38));
      lane.xalpha[l] = a;
      lane.xs[l] = sbar;
      lane.diag[l] = 1.0f - a * matxj.coefj[l][l];
      lane.xsbar[l] = (1.0f - a) * sbar;
      xs[l][p] = lane.xs[l];
      xsbar[l][p] = lane.xsbar[l];
      xalpha[l][p] = lane.xalpha[l];
      diag[l][p] = lane.diag[l];
    }
    active[p] = p == 11 ? 0 : -1;
  }
  const detail::GridFloatLanes start = xs;
  const detail::LaneCounts sweeps = detail::iterate_fixed_grid_block(xs, xsbar, xalpha, diag, active);
  for (int p = 0; p < block_points; ++p) {
    Lane& lane = lanes[p];
    if (active[p] == 0) {
      EXPECT_EQ(sweeps[p], 0);
      for (int l = 0; l < nxtau; ++l) EXPECT_EQ(xs[l][p], start[l][p]) << "lane " << p;
      continue;
    }
    const int want = detail::iterate_fixed_grid(lane.xs, lane.xsbar, lane.xalpha, lane.diag);
    EXPECT_EQ(sweeps[p], want) << "lane " << p;
    for (int l = 0; l < nxtau; ++l) {
      const float got = xs[l][p];
      EXPECT_EQ(std::memcmp(&got, &lane.xs[l], sizeof got), 0) << "lane " << p << " point " << l;
    }
  }
  // The set covers quick, slow and capped lanes.
  EXPECT_EQ(sweeps[0], 1);
  EXPECT_EQ(sweeps[3], 51);
  EXPECT_GT(sweeps[2], sweeps[1]);
}

// Lanes whose depths lie differently against the fixed grid: the whole
// model below it but its first depth, a model ending above optical depth
// 20 (the grid's lower points beyond it), fewer depths than brackets.
// Tables that vary, that are flat in some lanes, that are +0 everywhere
// (no scattering at all) and +0 but for one -0.
TEST(MapOntoFixedGrid, EveryLaneAsMap1) {
  constexpr int maps = 4;
  for (int n : {3, 5, 72}) {
    detail::DepthLanes tau;
    std::array<detail::DepthLanes, maps> f{};
    std::vector<std::vector<double>> lane_tau(block_points, std::vector<double>(n));
    std::vector<std::vector<std::vector<double>>> lane_f(
        maps, std::vector<std::vector<double>>(block_points, std::vector<double>(n)));
    for (int p = 0; p < block_points; ++p) {
      const double shift = std::pow(10.0, 0.7 * p - 4.0);
      for (int j = 0; j < n; ++j) {
        const double t = shift * std::pow(10.0, -6.0 + 8.0 * j / (n - 1));
        lane_tau[p][j] = t;
        tau[j][p] = t;
        const double values[maps] = {std::sin(3.0 * std::log(t) + p) + 0.1 * t,
                                     p % 2 == 0 ? 0.25 : 1.0 / (1.0 + t), 0.0,
                                     p == 9 && j == n / 2 ? -0.0 : 0.0};
        for (int t2 = 0; t2 < maps; ++t2) {
          lane_f[t2][p][j] = values[t2];
          f[t2][j][p] = values[t2];
        }
      }
    }
    std::array<detail::GridDoubleLanes, maps> fnew;
    const detail::DepthLanes* from[maps];
    detail::GridDoubleLanes* to[maps];
    for (int t = 0; t < maps; ++t) {
      from[t] = &f[t];
      to[t] = &fnew[t];
    }
    detail::map_onto_fixed_grid(tau, n, maps, from, to);
    for (int t = 0; t < maps; ++t) {
      for (int p = 0; p < block_points; ++p) {
        std::vector<double> want(nxtau);
        map1(lane_tau[p], lane_f[t][p], n, xtau8, want, nxtau);
        for (int k = 0; k < nxtau; ++k)
          EXPECT_TRUE(same_bits(fnew[t][k][p], want[k]))
              << n << " depths, table " << t << ", lane " << p << ", point " << k;
      }
    }
  }
}

TEST(SurfaceModelDeath, RefusesWhatTrasolRefuses) {
  const std::vector<double> r = column_masses();
  const std::vector<double> angles = {1.0, 0.0};
  EXPECT_EXIT(make_surface_model(1, r, 1, angles, 2), testing::ExitedWithCode(1),
              "trasol: the model has 1 depth points");
  EXPECT_EXIT(make_surface_model(2, r, 72, angles, 2), testing::ExitedWithCode(1),
              "direction 2 is not positive");
  EXPECT_EXIT(make_surface_model(0, r, 72, angles, 1), testing::ExitedWithCode(1),
              "surface mode 0");
}

}  // namespace
