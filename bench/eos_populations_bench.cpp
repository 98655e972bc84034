// Speed of the equation of state on the solar demo model (72 depths, read
// from examples/sun.deck): the electron-density iteration nelect, the
// molecular equilibrium nmolec with the demo list (63 species, 20
// equations, examples/molecules.lst), and the population requests the
// model iteration makes after a refresh (13 elements; with molecules on,
// CH and OH as well).  Goals: nelect 3 ms, nmolec 15 ms, the requests
// 1 ms.
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target eos_populations_bench
//   build-bench/bench/eos_populations_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "common/units.h"
#include "varnel7v/eos/nelect.h"
#include "varnel7v/eos/nmolec.h"
#include "varnel7v/eos/pops.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/input/readmol.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

// The demo model and list, read once; the listings go to /dev/null.
void load_model() {
  static const bool loaded = [] {
    ::setenv("FORT5", SOURCE_DIR "/examples/sun.deck", 1);
    ::setenv("FORT2", SOURCE_DIR "/examples/molecules.lst", 1);
    ::setenv("FORT6", "/dev/null", 1);
    readin(20);
    readmol();
    iter.iter = 1;
    iter.numits = 2;  // not the last iteration: no tables
    return rhox.nrhox == 72;
  }();
  if (!loaded) std::abort();
}

void BM_nelect(benchmark::State& s) {
  load_model();
  if_.ifmol = 0;
  for (auto _ : s) {
    nelect();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_nelect)->Unit(benchmark::kMillisecond);

void BM_nmolec(benchmark::State& s) {
  load_model();
  if_.ifmol = 1;
  for (auto _ : s) {
    nmolec();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_nmolec)->Unit(benchmark::kMillisecond);

// The requests of one iteration after the refresh-only request, into
// targets shaped like the population records.
void requests(benchmark::State& s, int ifmol) {
  load_model();
  if_.ifmol = ifmol;
  if_.ifpres = 1;
  temp.itemp = 1;
  std::array<depth_array, 3> target{};
  pops(0.0, 1, target);  // the refresh, once
  struct Request {
    double code;
    std::int32_t mode;
  };
  static constexpr Request atoms[] = {
      {1.0, 12},   {2.01, 12},  {1.01, 11}, {2.02, 11},  {5.0, 11},
      {6.01, 11},  {8.0, 11},   {11.0, 11}, {12.01, 11}, {13.01, 11},
      {14.01, 11}, {20.01, 11}, {26.0, 11}};
  for (auto _ : s) {
    for (const Request& r : atoms) pops(r.code, r.mode, target);
    if (ifmol == 1) {
      pops(106.0, 11, target);
      pops(108.0, 11, target);
    }
    benchmark::DoNotOptimize(target[0][0]);
    benchmark::ClobberMemory();
  }
}
void BM_population_requests(benchmark::State& s) { requests(s, 0); }
void BM_population_requests_molecules(benchmark::State& s) { requests(s, 1); }
BENCHMARK(BM_population_requests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_population_requests_molecules)->Unit(benchmark::kMicrosecond);

}  // namespace
