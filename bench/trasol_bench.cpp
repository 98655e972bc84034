// Speed of the transfer solver, which sets the speed of the spectrum
// synthesis (two calls per wavelength point).  One call at the 72 depths of
// a typical model, source function rising linearly with optical depth, for
// pure absorption and for scattering albedos 0.5 and 0.9; the same surface
// flux for many points at once, one at a time and in blocks, timed per
// point; the fixed-grid Gauss-Seidel iteration alone, timed per sweep; and
// the interpolations between the model depths and the fixed grid (map1),
// one table at a time and two side by side.
//
//   cmake -S . -B build -DBUILD_BENCHMARKS=ON && cmake --build build --target trasol_bench
//   build/bench/trasol_bench
//
// The results stay in the shared records; ClobberMemory keeps the work from
// being dropped.  (DoNotOptimize on a record's double would not do: with GCC
// 12 and the installed benchmark library its "+m,r" operand can store an
// unset stack slot back into the record.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/integ.h"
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

// log10 tau from -6.875 to 2 in steps of 0.125; total opacity 1 cm2/g, a
// fraction `albedo` of it scattering; S = 1 + tau.
void set_model(double albedo) {
  rhox.nrhox = 72;
  for (int j = 0; j < 72; ++j) {
    const double tau = std::pow(10.0, -6.875 + 0.125 * j);
    rhox.rhox[j] = tau;
    optot.acont[j] = 1.0 - albedo;
    optot.aline[j] = 0.0;
    optot.sigmac[j] = albedo;
    optot.sigmal[j] = 0.0;
    optot.scont[j] = 1.0 + tau;
    optot.sline[j] = 0.0;
  }
}

// The fixed-grid problem of that model, as the solver sets it up.
struct FixedGridProblem {
  detail::GridFloats xs, xsbar, xalpha, diag;
};
FixedGridProblem fixed_grid_problem(double albedo) {
  FixedGridProblem p;
  for (int l = 0; l < nxtau; ++l) {
    const float sbar = static_cast<float>(1.0 + xtau8[l]);
    const float alpha = static_cast<float>(albedo);
    p.xalpha[l] = alpha;
    p.xs[l] = sbar;
    p.diag[l] = 1.0f - alpha * matxj.coefj[l][l];
    p.xsbar[l] = (1.0f - alpha) * sbar;
  }
  return p;
}

int sweeps_of(double albedo) {
  FixedGridProblem p = fixed_grid_problem(albedo);
  return detail::iterate_fixed_grid(p.xs, p.xsbar, p.xalpha, p.diag);
}

void report_sweeps(benchmark::State& state, int sweeps) {
  state.counters["sweeps"] = sweeps;
  state.counters["time_per_sweep"] = benchmark::Counter(
      sweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Surface flux, scattering switch on: the spectrum synthesis's call.
void BM_TrasolSurfaceFlux(benchmark::State& state) {
  const double albedo = state.range(0) / 100.0;
  set_model(albedo);
  for (auto _ : state) {
    trasol(1, 1);
    benchmark::ClobberMemory();
  }
  report_sweeps(state, sweeps_of(albedo));
}
BENCHMARK(BM_TrasolSurfaceFlux)->Arg(0)->Arg(50)->Arg(90);

// Full solution at every depth: the model iteration's call.
void BM_TrasolFullSolution(benchmark::State& state) {
  const double albedo = state.range(0) / 100.0;
  set_model(albedo);
  for (auto _ : state) {
    trasol(1, 0);
    benchmark::ClobberMemory();
  }
  report_sweeps(state, sweeps_of(albedo));
}
BENCHMARK(BM_TrasolFullSolution)->Arg(0)->Arg(50)->Arg(90);

// The surface flux of 256 points of the same model whose sources differ a
// little from point to point (scattering switch on, as the spectrum
// synthesis calls it): one point at a time (trasol_surface) and in blocks
// (trasol_block).  Reported per point.
constexpr int bench_points = 256;

std::vector<OptotRecord> bench_points_of(double albedo) {
  set_model(albedo);
  std::vector<OptotRecord> points(bench_points, optot);
  for (int i = 0; i < bench_points; ++i)
    for (int j = 0; j < rhox.nrhox; ++j) points[i].scont[j] *= 1.0 + 1e-4 * i;
  return points;
}

void report_per_point(benchmark::State& state) {
  state.counters["time_per_point"] = benchmark::Counter(
      bench_points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SurfaceFluxOnePointAtATime(benchmark::State& state) {
  const std::vector<OptotRecord> points = bench_points_of(state.range(0) / 100.0);
  const SurfaceModel model = make_surface_model(1, rhox.rhox, rhox.nrhox, mus.angle, mus.nmu);
  std::vector<SurfaceValues> surface(bench_points);
  for (auto _ : state) {
    for (int i = 0; i < bench_points; ++i) trasol_surface(1, model, points[i], surface[i]);
    benchmark::DoNotOptimize(surface.data());
  }
  report_per_point(state);
}
BENCHMARK(BM_SurfaceFluxOnePointAtATime)->Arg(0)->Arg(30)->Arg(50)->Arg(90);

void BM_SurfaceFluxInBlocks(benchmark::State& state) {
  const std::vector<OptotRecord> points = bench_points_of(state.range(0) / 100.0);
  const SurfaceModel model = make_surface_model(1, rhox.rhox, rhox.nrhox, mus.angle, mus.nmu);
  // The points as blocks, as the spectrum program fills them.
  constexpr int blocks = bench_points / trasol_block_points;
  std::vector<OpacityBlock> opacity(blocks);
  for (int i = 0; i < bench_points; ++i) {
    OpacityBlock& b = opacity[i / trasol_block_points];
    const int p = i % trasol_block_points;
    for (int j = 0; j < rhox.nrhox; ++j) {
      b.acont[j][p] = points[i].acont[j];
      b.scont[j][p] = points[i].scont[j];
      b.aline[j][p] = points[i].aline[j];
      b.sline[j][p] = points[i].sline[j];
      b.sigmac[j][p] = points[i].sigmac[j];
      b.sigmal[j][p] = points[i].sigmal[j];
    }
  }
  std::vector<SurfaceValues> surface(bench_points);
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b)
      trasol_block(1, model, opacity[b], trasol_block_points,
                   std::span(surface).subspan(b * trasol_block_points, trasol_block_points));
    benchmark::DoNotOptimize(surface.data());
  }
  report_per_point(state);
}
BENCHMARK(BM_SurfaceFluxInBlocks)->Arg(0)->Arg(30)->Arg(50)->Arg(90);

// The Gauss-Seidel iteration alone.
void BM_FixedGridIteration(benchmark::State& state) {
  const FixedGridProblem start = fixed_grid_problem(state.range(0) / 100.0);
  int sweeps = 0;
  for (auto _ : state) {
    FixedGridProblem p = start;
    sweeps = detail::iterate_fixed_grid(p.xs, p.xsbar, p.xalpha, p.diag);
    benchmark::DoNotOptimize(p.xs);
  }
  report_sweeps(state, sweeps);
}
BENCHMARK(BM_FixedGridIteration)->Arg(0)->Arg(50)->Arg(90);

// The optical depths of the model, a source function and a scattering
// fraction on them, and the same on the fixed grid.
struct MappedTables {
  std::vector<double> taunu, s, alpha, xs, xalpha;
  MappedTables() : taunu(72), s(72), alpha(72), xs(nxtau), xalpha(nxtau) {
    for (int j = 0; j < 72; ++j) {
      taunu[j] = std::pow(10.0, -6.875 + 0.125 * j);
      s[j] = 1.0 + taunu[j] + 0.1 * std::sin(j);
      alpha[j] = 0.5 + 0.3 * std::cos(0.2 * j);
    }
    for (int l = 0; l < nxtau; ++l) {
      xs[l] = 1.0 + xtau8[l];
      xalpha[l] = 0.5;
    }
  }
};

// Arg 0: one table at a time (two calls), 1: both side by side.
void BM_Map1OntoFixedGrid(benchmark::State& state) {
  MappedTables t;
  std::vector<double> out1(nxtau), out2(nxtau);
  for (auto _ : state) {
    if (state.range(0) == 0) {
      map1(t.taunu, t.s, 72, xtau8, out1, nxtau);
      map1(t.taunu, t.alpha, 72, xtau8, out2, nxtau);
    } else {
      map1_pair(t.taunu, t.s, t.alpha, 72, xtau8, out1, out2, nxtau);
    }
    benchmark::DoNotOptimize(out1.data());
    benchmark::DoNotOptimize(out2.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Map1OntoFixedGrid)->Arg(0)->Arg(1);

void BM_Map1FromFixedGrid(benchmark::State& state) {
  MappedTables t;
  std::vector<double> out1(72), out2(72);
  const int maxj = 64;  // the depths the fixed grid covers
  for (auto _ : state) {
    if (state.range(0) == 0) {
      map1(xtau8, t.xs, nxtau, t.taunu, out1, maxj);
      map1(xtau8, t.xalpha, nxtau, t.taunu, out2, maxj);
    } else {
      map1_pair(xtau8, t.xs, t.xalpha, nxtau, t.taunu, out1, out2, maxj);
    }
    benchmark::DoNotOptimize(out1.data());
    benchmark::DoNotOptimize(out2.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Map1FromFixedGrid)->Arg(0)->Arg(1);

}  // namespace
