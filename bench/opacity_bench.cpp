// Speed of the continuous opacities per frequency point, on the example
// solar deck (72 depths, its temperature structure fixed), with LTE
// populations of hydrogen and helium from the Saha equation: 300 points
// from 10 nm to 100 um, equally spaced in ln frequency, their frequency
// records filled beforehand and copied in before each call.
//
//   hop_elecop        the hydrogen continuum and electron scattering
//   kapp              the opacity driver with its default sources
//   kapp_new_model    kapp on the first call after a temperature change
//                     (itemp raised before every call)
//   frequency_point   filling the frequency record of a point
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target opacity_bench && build-bench/bench/opacity_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/units.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/scattering.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr int points = 300;

// n(upper) / n(lower) over the ratio of their partition functions.
double saha(double t, double chi_ev, double xne) {
  const double kt = constants::k_boltzmann * t;
  return std::pow(2.0 * 3.141592653589793 * 9.1093837e-28 * kt /
                      (constants::h_planck * constants::h_planck),
                  1.5) *
         std::exp(-chi_ev / (constants::k_boltzmann_ev * t)) / xne;
}

// The example deck read once (listing to /dev/null), hydrogen and helium
// populations set, and the frequency records of the points.
const std::vector<FreqRecord>& model() {
  static const std::vector<FreqRecord> records = [] {
    const std::filesystem::path deck =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "sun.deck";
    ::setenv("FORT5", deck.c_str(), 1);
    ::setenv("FORT6", "/dev/null", 1);
    readin(20);
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double t = temp.t[j], xne = state.xne[j];
      const double nh = state.xnatom[j] * elem.xabund[0];
      const double nhe = state.xnatom[j] * elem.xabund[1];
      const double h1 = nh / (1.0 + saha(t, 13.598, xne));  // U(H I) 2, U(H II) 1
      bhyd.xnfh[j] = h1;
      bhyd.xnfph[0][j] = h1 / 2.0;
      bhyd.xnfph[1][j] = nh - h1;
      const double r1 = 4.0 * saha(t, 24.587, xne), r2 = saha(t, 54.418, xne);
      const double he1 = nhe / (1.0 + r1 + r1 * r2);
      bhe.xnfhe[0][j] = he1;
      bhe.xnfhe[1][j] = he1 * r1;
      bhe.xnfphe[0][j] = he1;
      bhe.xnfphe[1][j] = he1 * r1 / 2.0;
      bhe.xnfphe[2][j] = he1 * r1 * r2;
    }
    temp.itemp = 1;
    std::vector<FreqRecord> r;
    for (int k = 0; k < points; ++k) {
      const double nm = 10.0 * std::pow(1e4, k / (points - 1.0));
      set_frequency_point(constants::c_light_nm / nm);
      r.push_back(freq);
    }
    return r;
  }();
  return records;
}

void per_point(benchmark::State& state) {
  state.counters["depths"] = rhox.nrhox;
  state.counters["time_per_point"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * points,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HopElecop(benchmark::State& state) {
  const std::vector<FreqRecord>& records = model();
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      freq = r;
      hop();
      elecop();
      benchmark::DoNotOptimize(bhyd.ahyd[0]);
    }
  }
  per_point(state);
}
BENCHMARK(BM_HopElecop)->Name("hop_elecop");

void BM_Kapp(benchmark::State& state) {
  const std::vector<FreqRecord>& records = model();
  std::int32_t nsteps;
  double stepwt;
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      freq = r;
      kapp(1, nsteps, stepwt);
      benchmark::DoNotOptimize(optot.acont[0]);
    }
  }
  per_point(state);
}
BENCHMARK(BM_Kapp)->Name("kapp");

void BM_KappNewModel(benchmark::State& state) {
  const std::vector<FreqRecord>& records = model();
  std::int32_t nsteps;
  double stepwt;
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      freq = r;
      ++temp.itemp;
      kapp(1, nsteps, stepwt);
      benchmark::DoNotOptimize(optot.acont[0]);
    }
  }
  per_point(state);
}
BENCHMARK(BM_KappNewModel)->Name("kapp_new_model");

void BM_FrequencyPoint(benchmark::State& state) {
  const std::vector<FreqRecord>& records = model();
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      set_frequency_point(r.freq);
      benchmark::DoNotOptimize(freq.bnu[0]);
    }
  }
  per_point(state);
}
BENCHMARK(BM_FrequencyPoint)->Name("frequency_point");

}  // namespace
