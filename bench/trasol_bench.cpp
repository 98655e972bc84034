// Speed of the transfer solver, which sets the speed of the spectrum
// synthesis (two calls per wavelength point).  One call at the 72 depths of
// a typical model, source function rising linearly with optical depth, for
// pure absorption and for scattering albedos 0.5 and 0.9; and the
// fixed-grid Gauss-Seidel iteration alone, timed per sweep.
//
//   cmake -S . -B build -DBUILD_BENCHMARKS=ON && cmake --build build --target trasol_bench
//   build/bench/trasol_bench
#include <benchmark/benchmark.h>

#include <cmath>

#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/matxj.h"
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
    benchmark::DoNotOptimize(taushj.hnu[0]);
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
    benchmark::DoNotOptimize(taushj.jnu[0]);
  }
  report_sweeps(state, sweeps_of(albedo));
}
BENCHMARK(BM_TrasolFullSolution)->Arg(0)->Arg(50)->Arg(90);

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

}  // namespace
