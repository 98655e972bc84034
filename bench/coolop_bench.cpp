// Speed of the COOL group of opacities (C I, Mg I, Al I, Si I, Fe I, CH,
// OH, H2 pairs) at one frequency on the 72 depths of a cool model, alone
// and through the opacity driver kapp (the COOL group alone, and the
// default switches with COOL on), against one call of the transfer solver
// on the same model, measured in the same run: the opacities of a
// frequency point should cost less than its transfer solution.  The
// frequency moves by a part in 1e12 between calls, so the per-frequency
// work is redone every time as in the frequency loop; the per-model work
// (Boltzmann factors, H2 densities) is kept, as between the iterations'
// temperature changes.
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON && cmake --build build-bench --target
//   coolop_bench build-bench/bench/coolop_bench
//
// The results stay in the shared records; ClobberMemory keeps the work from
// being dropped.  (DoNotOptimize on a record's double would not do: with GCC
// 12 and the installed benchmark library its "+m,r" operand can store an
// unset stack slot back into the record.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/numerics/trasol.h"
#if __has_include("varnel7v/opacity/kapp.h")
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/records/if.h"
#endif
#include "varnel7v/opacity/coolop.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/choh.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;
constexpr int depths = 72;

// A 4500 K dwarf's photosphere, roughly: column mass from 1e-3 to 1e2
// g/cm2, T from 3300 to 8000 K, populations of a solar mix.
void set_model() {
  namespace k = constants;
  rhox.nrhox = depths;
  temp.itemp = 1;
  for (int j = 0; j < depths; ++j) {
    const double x = j / (depths - 1.0);
    const double t = 3300.0 + 4700.0 * x * x;
    rhox.rhox[j] = std::pow(10.0, -3.0 + 5.0 * x);
    temp.t[j] = t;
    const double n = 1e14 * std::pow(10.0, 3.0 * x);  // nuclei, cm-3
    state.rho[j] = 1.4 * k::amu * n;
    state.xne[j] = 1e-4 * n * std::pow(10.0, 2.0 * x);
    bhyd.xnfph[0][j] = 0.45 * n;
    bhyd.xnfph[1][j] = 1e-4 * n;
    bhyd.xnfh[j] = 0.9 * n;
    bhe.xnfphe[0][j] = 0.085 * n;
    bhe.xnfphe[1][j] = 1e-10 * n;
    bhe.xnfphe[2][j] = 1e-20 * n;
    bhe.xnfhe[0][j] = 0.085 * n;
    bhe.xnfhe[1][j] = 1e-10 * n;
    bc.xnfpc[0][j] = 1e-4 * n;
    bmg.xnfpmg[0][j] = 1e-6 * n;
    bal.xnfpal[0][j] = 1e-7 * n;
    bsi.xnfpsi[0][j] = 1e-6 * n;
    bfe.xnfpfe[0][j] = 1e-6 * n;
    choh.xnfpch[j] = 1e-11 * n;
    choh.xnfpoh[j] = 1e-10 * n;
  }
  derive_temperature_arrays();
}

void set_frequency(double f) {
  freq.freq = f;
  freq.freqlg = std::log(f);
  freq.waveno = f / constants::c_light;
  const double f15 = f / 1e15;
  for (int j = 0; j < depths; ++j) {
    freq.ehvkt[j] = std::exp(-f * temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = constants::planck_coefficient * f15 * f15 * f15 * freq.ehvkt[j] / freq.stim[j];
  }
}

// Wavenumbers: 18000 cm-1 (H2 pairs, CH and OH absorb, no Fe I edge) and
// 30000 cm-1 (every Fe I edge below it, no H2 pairs).
double frequency_of(const benchmark::State& state) { return state.range(0) * constants::c_light; }

void BM_Coolop(benchmark::State& state) {
  set_model();
  const double f = frequency_of(state);
  set_frequency(f);
  coolop();  // the per-model work
  long i = 0;
  for (auto _ : state) {
    freq.freq = f * (1.0 + 1e-12 * static_cast<double>(++i & 1));
    coolop();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Coolop)->Arg(18000)->Arg(30000);

// The transfer solution of the same point, opacity from the COOL group and
// a grey part that keeps the atmosphere's optical depth realistic.
void BM_TrasolOnTheModel(benchmark::State& state) {
  set_model();
  set_frequency(frequency_of(state));
  coolop();
  for (int j = 0; j < depths; ++j) {
    optot.acont[j] = ops.acool[j] + 0.01 * std::pow(10.0, 2.0 * j / (depths - 1.0));
    optot.scont[j] = freq.bnu[j];
    optot.aline[j] = 0.0;
    optot.sline[j] = freq.bnu[j];
    optot.sigmac[j] = 1e-3;
    optot.sigmal[j] = 0.0;
  }
  for (auto _ : state) {
    trasol(1, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrasolOnTheModel)->Arg(18000)->Arg(30000);

#if __has_include("varnel7v/opacity/kapp.h")
// The opacity driver at the same point: range(1) = 0 with the COOL group
// alone, 1 with the default switches (COOL on).
void BM_Kapp(benchmark::State& state) {
  set_model();
  if (state.range(1) == 0) {
    for (auto& s : if_.ifop) s = 0;
    if_.ifop[op_cool] = 1;
  }
  const double f = frequency_of(state);
  set_frequency_point(f);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);  // the per-model work
  long i = 0;
  for (auto _ : state) {
    freq.freq = f * (1.0 + 1e-12 * static_cast<double>(++i & 1));
    kapp(1, nsteps, stepwt);
    benchmark::ClobberMemory();
  }
  if_ = IfRecord{};
}
BENCHMARK(BM_Kapp)->Args({18000, 0})->Args({30000, 0})->Args({18000, 1})->Args({30000, 1});
#endif

}  // namespace
