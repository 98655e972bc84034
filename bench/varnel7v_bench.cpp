// Speed of the model iteration: one iteration of the example solar model
// (examples/sun-iteration.deck: 72 depths, 310 frequencies, convection,
// the continuous opacities of the library), iterated to convergence first;
// and the two parts of it that the driver only calls: the opacities of the
// 310 points (the first call after a temperature change included) and their
// transfer solutions.  The driver's own share of an iteration (frequency
// records, populations, the integrals, convection, height, listing calls)
// is the iteration less opacities and transfer:
//   overhead = Iteration - (Opacities - FrequencyRecords) - Transfer.
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target varnel7v_bench
//   build-bench/bench/varnel7v_bench
//
// (The results stay in the shared records; ClobberMemory keeps the
// compiler from dropping the work.  DoNotOptimize on a record's double is
// avoided: with the installed benchmark library its register constraint can
// write a wrong value back into the record.)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/units.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/iteration/driver_steps.h"
#include "varnel7v/iteration/varnel7v.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

// Reads the example deck and iterates it 15 times, the listing to
// /dev/null, nothing punched; afterwards every iteration runs alone,
// unlisted.
void converge_example_once() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string deck =
      std::string(SOURCE_DIR) + "/examples/sun-iteration.deck";
  ::setenv("FORT5", deck.c_str(), 1);
  ::setenv("FORT6", "/dev/null", 1);
  readin(1);
  iter.ifpnch.fill(0);
  iterate_model();
  iter.numits = 1;
  iter.ifprnt.fill(0);
  iter.ifpnch.fill(0);
}

void BM_Iteration(benchmark::State& state) {
  converge_example_once();
  for (auto _ : state) {
    iterate_model();
    benchmark::ClobberMemory();
  }
  state.counters["points"] = freset.nuhi - freset.nulo + 1;
}
BENCHMARK(BM_Iteration)->Unit(benchmark::kMillisecond);

void BM_FrequencyRecords(benchmark::State& state) {
  converge_example_once();
  for (auto _ : state) {
    for (int nu = freset.nulo; nu <= freset.nuhi; ++nu) {
      set_frequency_point(frequency_point(freset, nu).freq);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrequencyRecords)->Unit(benchmark::kMillisecond);

// A new temperature structure per pass, as at the start of an iteration.
void BM_Opacities(benchmark::State& state) {
  converge_example_once();
  for (auto _ : state) {
    temp.itemp = next_itemp(temp.itemp, 1);
    for (int nu = freset.nulo; nu <= freset.nuhi; ++nu) {
      set_frequency_point(frequency_point(freset, nu).freq);
      std::int32_t nsteps = 0;
      double stepwt = 0.0;
      kapp(1, nsteps, stepwt);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Opacities)->Unit(benchmark::kMillisecond);

// The full transfer solution of every point, from its opacities.
void BM_Transfer(benchmark::State& state) {
  converge_example_once();
  std::vector<OptotRecord> opacities;
  for (int nu = freset.nulo; nu <= freset.nuhi; ++nu) {
    set_frequency_point(frequency_point(freset, nu).freq);
    std::int32_t nsteps = 0;
    double stepwt = 0.0;
    kapp(1, nsteps, stepwt);
    opacities.push_back(optot);
  }
  for (auto _ : state) {
    for (const OptotRecord& o : opacities) {
      optot = o;
      trasol(if_.ifscat, if_.ifsurf);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMillisecond);

}  // namespace
