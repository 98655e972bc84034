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

#include "../tests/support/lte_populations.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/scattering.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr int points = 300;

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
      test_support::set_lte_populations(j, state.xnatom[j] * elem.xabund[0],
                                        state.xnatom[j] * elem.xabund[1]);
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

// `call` at every point, its frequency record copied in first.
template <class Call>
void over_points(benchmark::State& state, const Call& call) {
  const std::vector<FreqRecord>& records = model();
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      freq = r;
      call();
      benchmark::ClobberMemory();
    }
  }
  per_point(state);
}

void BM_HopElecop(benchmark::State& state) {
  over_points(state, [] {
    hop();
    elecop();
  });
}
BENCHMARK(BM_HopElecop)->Name("hop_elecop");

void BM_Kapp(benchmark::State& state) {
  std::int32_t nsteps;
  double stepwt;
  over_points(state, [&] { kapp(1, nsteps, stepwt); });
}
BENCHMARK(BM_Kapp)->Name("kapp");

void BM_KappNewModel(benchmark::State& state) {
  std::int32_t nsteps;
  double stepwt;
  over_points(state, [&] {
    ++temp.itemp;
    kapp(1, nsteps, stepwt);
  });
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
