// Speed of the continuous opacities per frequency point, on the example
// solar deck (72 depths, examples/sun.deck, its temperature structure
// fixed) with the populations that the model iteration requests from the
// equation of state: 300 points from 10 nm to 100 um, equally spaced in ln
// frequency, their frequency records filled beforehand and copied in
// before each call.
//
//   hop_elecop          the hydrogen continuum and electron scattering
//                       (goal 5 us per point)
//   kapp                the opacity driver with the default continuous
//                       sources of hydrogen, H-, H2+, helium and
//                       scattering (goal 10 us per point)
//   kapp_new_model      the same on the first call after a temperature
//                       change, itemp raised before every call (goal 50 us)
//   kapp_with_cool      kapp with the COOL group on as well (its default)
//   frequency_point     filling the frequency record of a point
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target opacity_bench && build-bench/bench/opacity_bench
//
// The results stay in the shared records; ClobberMemory keeps the work from
// being dropped.  (DoNotOptimize on a record's double would not do: with GCC
// 12 and the installed benchmark library its "+m,r" operand can store an
// unset stack slot back into the record.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "varnel7v/eos/pops.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/opacity/frequency_point.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/scattering.h"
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
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/temp.h"

namespace {

using namespace varnel7v;

constexpr int points = 300;

// The example deck read once (listing to /dev/null), the populations of
// one model iteration requested (the electron densities refreshed by the
// equation of state), and the frequency records of the points.
const std::vector<FreqRecord>& model() {
  static const std::vector<FreqRecord> records = [] {
    ::setenv("FORT5", SOURCE_DIR "/examples/sun.deck", 1);
    ::setenv("FORT6", "/dev/null", 1);
    readin(20);
    if (rhox.nrhox != 72) std::abort();
    temp.itemp = 1;
    if_.ifpres = 1;
    std::span<depth_array> none;
    pops(0.0, 1, none);
    struct Request {
      double code;
      std::int32_t mode;
      std::span<depth_array> target;
    };
    const Request requests[] = {
        {1.0, 12, {&bhyd.xnfh, 1}},   {2.01, 12, bhe.xnfhe},  {1.01, 11, bhyd.xnfph},
        {2.02, 11, bhe.xnfphe},       {5.0, 11, bb.xnfpb},     {6.01, 11, bc.xnfpc},
        {8.0, 11, bo.xnfpo},          {11.0, 11, bna.xnfpna},  {12.01, 11, bmg.xnfpmg},
        {13.01, 11, bal.xnfpal},      {14.01, 11, bsi.xnfpsi}, {20.01, 11, bca.xnfpca},
        {26.0, 11, bfe.xnfpfe}};
    for (const Request& r : requests) pops(r.code, r.mode, r.target);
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

// kapp with the default switches, COOL (another group of sources) on or off.
void kapp_points(benchmark::State& state, bool cool, bool new_model) {
  model();
  const std::int32_t cool_switch = if_.ifop[op_cool];
  if_.ifop[op_cool] = cool ? 1 : 0;
  std::int32_t nsteps;
  double stepwt;
  over_points(state, [&] {
    if (new_model) ++temp.itemp;
    kapp(1, nsteps, stepwt);
  });
  if_.ifop[op_cool] = cool_switch;
}

void BM_Kapp(benchmark::State& state) { kapp_points(state, false, false); }
BENCHMARK(BM_Kapp)->Name("kapp");

void BM_KappNewModel(benchmark::State& state) { kapp_points(state, false, true); }
BENCHMARK(BM_KappNewModel)->Name("kapp_new_model");

void BM_KappWithCool(benchmark::State& state) { kapp_points(state, true, false); }
BENCHMARK(BM_KappWithCool)->Name("kapp_with_cool");

void BM_FrequencyPoint(benchmark::State& state) {
  const std::vector<FreqRecord>& records = model();
  for (auto _ : state) {
    for (const FreqRecord& r : records) {
      set_frequency_point(r.freq);
      benchmark::ClobberMemory();
    }
  }
  per_point(state);
}
BENCHMARK(BM_FrequencyPoint)->Name("frequency_point");

}  // namespace
