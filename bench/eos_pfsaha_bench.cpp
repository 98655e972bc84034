// Speed of the ionization balance, which the electron-density iteration
// calls for ten donors at every depth and pass, and the opacity sources
// for every species they need.  One call at a solar depth (5800 K, ne =
// 3e13 cm-3, 1e17 nuclei per cm3) for H I (stage 1, the explicit sum with
// its completion), He (two stages asked, He I and He II explicit), Fe (the
// iron-group table; electrons per nucleus, as the electron-density
// iteration asks) and Si (explicit sums, all stages up to Si II); and the
// iron-group interpolation alone.
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target eos_pfsaha_bench
//   build-bench/bench/eos_pfsaha_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "varnel7v/eos/pfiron.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

void set_solar_depth() {
  const double t = 5800.0, xne = 3e13, atoms = 1e17;
  temp.t[0] = t;
  temp.tk[0] = 1.38054e-16 * t;
  temp.tkev[0] = 8.6171e-5 * t;
  temp.tlog[0] = std::log(t);
  temp.hckt[0] = 6.6256e-27 / temp.tk[0] * 29979245800.0;
  state.p[0] = (atoms + xne) * temp.tk[0];
  state.xne[0] = xne;
}

void balance(benchmark::State& s, std::int32_t z, std::int32_t nion,
             std::int32_t mode) {
  set_solar_depth();
  std::array<depth_array, 2> answer{};
  for (auto _ : s) {
    pfsaha(1, z, nion, mode, answer);
    benchmark::DoNotOptimize(answer[0][0]);
    benchmark::ClobberMemory();
  }
}

void BM_pfsaha_H(benchmark::State& s) { balance(s, 1, 1, 1); }
void BM_pfsaha_He(benchmark::State& s) { balance(s, 2, 2, 12); }
void BM_pfsaha_Fe(benchmark::State& s) { balance(s, 26, 2, 4); }
void BM_pfsaha_Si(benchmark::State& s) { balance(s, 14, 2, 12); }
BENCHMARK(BM_pfsaha_H);
BENCHMARK(BM_pfsaha_He);
BENCHMARK(BM_pfsaha_Fe);
BENCHMARK(BM_pfsaha_Si);

void BM_pfiron(benchmark::State& s) {
  double tlog = std::log10(5800.0), lowering = 1234.5;
  for (auto _ : s) {
    benchmark::DoNotOptimize(tlog);
    benchmark::DoNotOptimize(lowering);
    benchmark::DoNotOptimize(pfiron(26, 2, tlog, lowering));
  }
}
BENCHMARK(BM_pfiron);

}  // namespace
