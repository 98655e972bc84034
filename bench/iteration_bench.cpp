// Speed of the model iteration's integrals and finishing calls at the 72
// depths of a typical model: the mode-2 sums of the frequency integrals per
// frequency point (to be set against one transfer solution), the finishing
// call of the temperature correction with its two hydrostatic
// integrations, and the convection model.
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target iteration_bench
//   FORT6=/dev/null build-bench/bench/iteration_bench
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/powers.h"
#include "varnel7v/input/temperature_arrays.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/iteration/stateq.h"
#include "varnel7v/iteration/tcorr.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr int depths = 72;
constexpr int frequencies = 200;
constexpr double teff_value = 5800.0;

double frequency(int i) {
  return 3e12 * std::exp(std::log(2e16 / 3e12) * i / (frequencies - 1));
}
double weight(int i) {
  return frequency(i) * std::log(2e16 / 3e12) / (frequencies - 1) *
         (i == 0 || i == frequencies - 1 ? 0.5 : 1.0);
}

// A grey model of a solar-type star: T^4 = 3/4 teff^4 (tau + 2/3) on log10
// tau = -6.875 .. 2, opacity 1 cm2/g, gas pressure g rhox, the density and
// electron density of a partly ionized hydrogen-helium gas.
void set_model() {
  iter.ifprnt.fill(0);
  iter.iter = 2;
  teff.teff = teff_value;
  teff.grav = 2.74e4;
  flux.flux = constants::target_flux_factor * common::ipow(teff_value, 4);
  elem.xabund[0] = 0.911;
  elem.xabund[1] = 0.089;
  elem.wtmole = 1.4;
  rhox.nrhox = depths;
  for (int j = 0; j < depths; ++j) {
    const double tau = std::pow(10.0, -6.875 + 0.125 * j);
    rhox.rhox[j] = tau;
    temp.t[j] = teff_value * std::pow(0.75 * (tau + 2.0 / 3.0), 0.25);
  }
  derive_temperature_arrays();
  for (int j = 0; j < depths; ++j) {
    const double tau = rhox.rhox[j];
    state.p[j] = teff.grav * tau;
    state.ptotal[j] = state.p[j];
    state.xnatom[j] = state.p[j] / temp.tk[j];
    state.xne[j] = 1e-4 * state.xnatom[j];
    state.rho[j] = state.xnatom[j] * elem.wtmole * constants::amu;
    bhyd.xnfph[0][j] = 1e-3 * state.xnatom[j];
    bhyd.xnfph[1][j] = state.xne[j];
  }
  bhyd.xnfh[0] = 0.9 * state.xnatom[0];
  bhe.xnfhe[0][0] = 0.089 * state.xnatom[0];
}

void set_frequency(double nu) {
  freq.freq = nu;
  for (int j = 0; j < depths; ++j) {
    freq.ehvkt[j] = std::exp(-nu * temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = constants::planck_coefficient * common::ipow(nu / 1e15, 3) *
                  freq.ehvkt[j] / freq.stim[j];
    optot.acont[j] = 0.5;
    optot.scont[j] = freq.bnu[j];
    optot.aline[j] = 0.0;
    optot.sline[j] = freq.bnu[j];
    optot.sigmac[j] = 0.5;
    optot.sigmal[j] = 0.0;
  }
}

// The integrals of one iteration up to the finishing call of tcorr.
void integrate() {
  tcorr(1, 0.0);
  ross(1, 0.0);
  radiap(1, 0.0);
  for (int i = 0; i < frequencies; ++i) {
    set_frequency(frequency(i));
    trasol(1, 0);
    tcorr(2, weight(i));
    radiap(2, weight(i));
    ross(2, weight(i));
  }
  ross(3, 0.0);
  radiap(3, 0.0);
}

// One transfer solution at a frequency near the flux maximum, for scale.
void BM_TrasolOnePoint(benchmark::State& state) {
  set_model();
  set_frequency(frequency(frequencies * 3 / 4));
  for (auto _ : state) {
    trasol(1, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrasolOnePoint)->Unit(benchmark::kMicrosecond);

// The mode-2 sums of the temperature correction, radiation pressure,
// Rosseland mean and statistical equilibrium for one frequency point.
void BM_Mode2Sums(benchmark::State& state) {
  set_model();
  set_frequency(frequency(frequencies * 3 / 4));
  trasol(1, 0);
  tcorr(1, 0.0);
  ross(1, 0.0);
  radiap(1, 0.0);
  stateq(1, 0.0);
  for (auto _ : state) {
    tcorr(2, 1e12);
    radiap(2, 1e12);
    ross(2, 1e12);
    stateq(2, 1e12);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Mode2Sums)->Unit(benchmark::kMicrosecond);

// The finishing call of the temperature correction; the records it changes
// are restored before every call (a copy of a few kilobytes).
void BM_TcorrFinish(benchmark::State& state) {
  set_model();
  integrate();
  const TempRecord t0 = temp;
  const RhoxRecord r0 = rhox;
  const AbrossRecord a0 = abross;
  const FluxRecord f0 = flux;
  const TcorrCache c0 = tcorr_cache;
  for (auto _ : state) {
    temp = t0;
    rhox = r0;
    abross = a0;
    flux = f0;
    tcorr_cache = c0;
    tcorr(3, 0.0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TcorrFinish)->Unit(benchmark::kMicrosecond);

// The finishing call of the statistical equilibrium (its sums are
// restored before every call; the listing goes to /dev/null).
void BM_StateqFinish(benchmark::State& state) {
  set_model();
  stateq(1, 0.0);
  for (int i = 0; i < frequencies; ++i) {
    set_frequency(frequency(i));
    trasol(1, 0);
    stateq(2, weight(i));
  }
  const StateqCache sums = stateq_cache;
  for (auto _ : state) {
    stateq_cache = sums;
    stateq(3, 0.0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StateqFinish)->Unit(benchmark::kMicrosecond);

void BM_Convec(benchmark::State& state) {
  set_model();
  integrate();
  for (auto _ : state) {
    convec();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Convec)->Unit(benchmark::kMicrosecond);

}  // namespace
