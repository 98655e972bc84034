// Speed of the opacity driver with the LUKE and HOT groups switched on (the
// five intermediate ions and the 60 hot-ion edges with the free-free part
// of five charges) at one frequency point on the 72 depths of the solar
// demo model (examples/sun.deck) and of the same model four times hotter,
// populations from the equation of state as the model iteration requests
// them; against one transfer solution of the same point (trasol as the
// iteration calls it, full solution with scattering): the opacities of a
// point should cost less than its transfer solution.  The frequency moves
// by a part in 1e12 between calls, so the per-frequency work is redone
// every time; the per-model work (populations) is kept.  Frequencies: 3e15
// Hz (below the hot-ion edges, every LUKE edge open) and 1.2e16 Hz (half of
// the 60 hot-ion edges open).
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target luke_hot_bench
//   build-bench/bench/luke_hot_bench
//
// The results stay in the shared records; ClobberMemory keeps the work from
// being dropped.  (DoNotOptimize on a record's double would not do: with GCC
// 12 and the installed benchmark library its "+m,r" operand can store an
// unset stack slot back into the record.)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "varnel7v/eos/pops.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hotop.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/lukeop.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bb.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bna.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

// The demo model, read once (listing to /dev/null), its temperatures times
// `scale`, the electron density refreshed and the populations of the
// iteration's requests in the element records.
void set_model(double scale) {
  static const bool loaded = [] {
    ::setenv("FORT5", SOURCE_DIR "/examples/sun.deck", 1);
    ::setenv("FORT6", "/dev/null", 1);
    readin(20);
    return rhox.nrhox == 72;
  }();
  if (!loaded) std::abort();
  static const TempRecord original = temp;
  for (int j = 0; j < rhox.nrhox; ++j) temp.t[j] = original.t[j] * scale;
  derive_temperature_arrays();
  temp.itemp += 1;
  if_.ifpres = 1;
  if_.ifmol = 0;
  std::array<depth_array, 1> none{};
  pops(0.0, 1, none);
  pops(1.0, 12, std::span<depth_array>(&bhyd.xnfh, 1));
  pops(2.01, 12, bhe.xnfhe);
  pops(1.01, 11, bhyd.xnfph);
  pops(2.02, 11, bhe.xnfphe);
  pops(5.0, 11, bb.xnfpb);
  pops(6.01, 11, bc.xnfpc);
  pops(8.0, 11, bo.xnfpo);
  pops(11.0, 11, bna.xnfpna);
  pops(12.01, 11, bmg.xnfpmg);
  pops(13.01, 11, bal.xnfpal);
  pops(14.01, 11, bsi.xnfpsi);
  pops(20.01, 11, bca.xnfpca);
  pops(26.0, 11, bfe.xnfpfe);
  if_.ifop = IfRecord{}.ifop;
}

double scale_of(const benchmark::State& s) { return s.range(0) / 10.0; }
double frequency_of(const benchmark::State& s) { return s.range(1) * 1e14; }

// kapp(1) with the default switches, range(2) = 1 with LUKE and HOT on.
void BM_Kapp(benchmark::State& state) {
  set_model(scale_of(state));
  if_.ifop[op_luke] = static_cast<std::int32_t>(state.range(2));
  if_.ifop[op_hot] = static_cast<std::int32_t>(state.range(2));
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
}
BENCHMARK(BM_Kapp)
    ->Args({10, 30, 0})->Args({10, 30, 1})->Args({10, 120, 0})->Args({10, 120, 1})
    ->Args({40, 30, 0})->Args({40, 30, 1})->Args({40, 120, 0})->Args({40, 120, 1});

// LUKE and HOT alone at the same points (after one full call of the driver
// has cleared their arrays and kept their populations).
void BM_LukeHot(benchmark::State& state) {
  set_model(scale_of(state));
  if_.ifop[op_luke] = 1;
  if_.ifop[op_hot] = 1;
  const double f = frequency_of(state);
  set_frequency_point(f);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);
  long i = 0;
  for (auto _ : state) {
    freq.freq = f * (1.0 + 1e-12 * static_cast<double>(++i & 1));
    lukeop();
    hotop();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LukeHot)->Args({10, 30})->Args({10, 120})->Args({40, 30})->Args({40, 120});

// The same point's transfer solution, from the opacities kapp leaves.
void BM_TrasolOnTheModel(benchmark::State& state) {
  set_model(scale_of(state));
  set_frequency_point(frequency_of(state));
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);
  for (auto _ : state) {
    trasol(1, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrasolOnTheModel)->Args({10, 30})->Args({10, 120})->Args({40, 30})->Args({40, 120});

}  // namespace
