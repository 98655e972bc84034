// Speed of the line opacities of the model iteration at the 72 depths of a
// typical model: the hydrogen lines per frequency point (two and six Stark
// profiles per depth, and the merged continuum near a series limit), and one
// sub-step of an opacity distribution (the interpolation of the current
// record; the file is read once per interval, not per step).
//
//   cmake -S . -B build-bench -DBUILD_BENCHMARKS=ON
//   cmake --build build-bench --target line_opacity_bench
//   build-bench/bench/line_opacity_bench
//
// The results stay in the shared records; ClobberMemory keeps the work from
// being dropped.  (DoNotOptimize on a record's double would not do: with GCC
// 12 and the installed benchmark library its "+m,r" operand can store an
// unset stack slot back into the record.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/binary_io.h"
#include "common/units.h"
#include "varnel7v/opacity/hlinop.h"
#include "varnel7v/opacity/linop.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace {

using namespace varnel7v;

constexpr double ryd = 3.28805e15;

// 72 depths from 4500 K and 1e9 electrons per cm3 at the top to 20000 K and
// `top_xne` x 1e5 at the bottom.
void set_model(double top_xne) {
  rhox.nrhox = 72;
  for (int j = 0; j < 72; ++j) {
    const double x = j / 71.0;
    const double t = 4500.0 + 15500.0 * x * x;
    temp.t[j] = t;
    temp.tkev[j] = 8.6171e-5 * t;
    temp.hkt[j] = 6.6256e-27 / (1.38054e-16 * t);
    temp.tlog[j] = std::log(t);
    state.xne[j] = top_xne * std::pow(1e5, x);
    state.rho[j] = 1e-9 * std::pow(1e4, x);
    bhyd.xnfph[0][j] = 1e16 * std::pow(1e3, x);
  }
  ++temp.itemp;
}

void set_frequency(double nu) {
  freq.freq = nu;
  freq.freqlg = std::log(nu);
  for (int j = 0; j < rhox.nrhox; ++j) {
    freq.ehvkt[j] = std::exp(-nu * temp.hkt[j]);
    freq.stim[j] = 1.0 - freq.ehvkt[j];
    freq.bnu[j] = 0.0147439 * std::pow(nu / 1e15, 3) * freq.ehvkt[j] / freq.stim[j];
  }
}

double balmer(int m) { return ryd * (0.25 - 1.0 / (m * m)); }

void hydrogen_lines(benchmark::State& state, double top_xne, double nu) {
  set_model(top_xne);
  set_frequency(nu);
  for (auto _ : state) {
    hlinop();
    benchmark::ClobberMemory();
  }
}

// Between H beta and H gamma: two profiles per depth.
void BM_HydrogenTwoLines(benchmark::State& state) {
  hydrogen_lines(state, 1e9, 0.5 * (balmer(4) + balmer(5)));
}
BENCHMARK(BM_HydrogenTwoLines);

// Between H 10 and H 11, every depth distinct up to level 15: six profiles.
void BM_HydrogenSixLines(benchmark::State& state) {
  hydrogen_lines(state, 1e8, 0.5 * (balmer(10) + balmer(11)));
}
BENCHMARK(BM_HydrogenSixLines);

// Just below the Balmer limit (upper level 180): merged at every depth.
void BM_HydrogenMergedContinuum(benchmark::State& state) {
  hydrogen_lines(state, 1e9, balmer(180) * (1.0 + 1e-9));
}
BENCHMARK(BM_HydrogenMergedContinuum);

// One sub-step of the opacity distribution at a frequency whose record is
// already read.
void BM_OdfStep(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "line_opacity_bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "odf").string();
  ::setenv("FORT9", path.c_str(), 1);
  {
    OdfRecord record;
    record.wlbeg = 500.0;
    record.wlend = 510.0;
    for (int n = 0; n < odf_nsteps; ++n)
      for (int it = 0; it < odf_nt; ++it)
        for (int ine = 0; ine < odf_nne; ++ine)
          record.steps[n][it][ine] = -1.0 - 0.1 * n + 0.3 * it - 0.05 * ine;
    common::OpenMode mode;
    mode.status = common::Status::replace;
    common::open_unit(odf_unit, common::Form::binary, mode);
    common::write_binary(odf_unit, record);
    common::close_unit(odf_unit);
  }
  set_model(1e9);
  set_frequency(2.99792458e17 / 505.0);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  linop(1, nsteps, stepwt);
  int n = 0;
  for (auto _ : state) {
    linop(n + 1, nsteps, stepwt);
    n = (n + 1) % odf_nsteps;
    benchmark::ClobberMemory();
  }
  common::close_unit(odf_unit);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OdfStep);

}  // namespace
