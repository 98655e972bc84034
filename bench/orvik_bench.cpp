// Throughput of the atomic line-list reader on generated lists of full
// 166-column lines: the scan over lines that lie before the window (only
// the wavelength columns are read), in an air run and in a vacuum run (the
// two level energies), and lines that are all kept (every column, the
// damping estimates and two appends each); and the character check of a
// line's numeric fields by each classifier.
//
//   build/bench/orvik_bench --benchmark_repetitions=3
//
// The lists are written once into a scratch directory under /tmp (10^7
// lines take 1.7 GB) and removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/run_parameters.h"
#include "orvik/field_check.h"
#include "orvik/orvik.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "orvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// The listing of every pass goes nowhere.
const bool listing_discarded = ::setenv("FORT6", "/dev/null", 1) == 0;

// The scratch directory is made before this object is complete, so it is
// still there when this object is destroyed (statics go in reverse order).
struct RemoveScratch {
  RemoveScratch() : dir(scratch()) {}
  ~RemoveScratch() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(dir, ec);
  }
  fs::path dir;
} remove_scratch;

// `count` lines from `wl0` nm in steps of `step` nm, with blank damping
// logs (so that kept lines need all three estimates) and no level indices.
fs::path write_list(const std::string& name, long count, double wl0,
                    double step) {
  const fs::path path = scratch() / name;
  if (fs::exists(path)) return path;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) std::abort();
  std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
  for (long i = 0; i < count; ++i) {
    const double wl = wl0 + step * static_cast<double>(i);
    const double e = 1000.0 + static_cast<double>(i % 20000);
    const double ep = e + 1e7 / wl;
    std::fprintf(f,
                 "%11.4f%7.3f%6.2f%12.3f%5.1f %-10s%12.3f%5.1f %-10s"
                 "%18s%-4s%2d%2d%3d%6.3f%3d%6.3f%-10s      %d   %5d%5d%6d%6.3f\n",
                 wl, -1.0 - static_cast<double>(i % 3000) * 0.001,
                 26.0 + static_cast<double>(i % 2) * 0.01, e, 2.0,
                 "a5D", ep, 3.0, "z7F", "", "K07", 0, 0, 0, 0.0, 0, 0.0,
                 "", static_cast<int>(i % 4), 0, 0, 0, 0.0);
  }
  std::fclose(f);
  return path;
}

// Runs the reader over `list` in a run over [wlbeg, wlend].
void run_reader(const fs::path& list, int ifvac, double wlbeg, double wlend) {
  fs::current_path(scratch());
  for (const char* name : {"fort.12", "fort.14", "fort.19", "fort.20"})
    std::ofstream(scratch() / name, std::ios::trunc);
  common::RunParameters run;
  run.ifvac = ifvac;
  run.wlbeg = wlbeg;
  run.wlend = wlend;
  run.resolu = 500000.0;
  run.ratio = 1.0 / run.resolu + 1.0;
  run.ratiolg = std::log(run.ratio);
  common::write_run_parameters(run);
  ::setenv("FORT11", list.c_str(), 1);
  orvik::Reader reader = orvik::start();
  orvik::read_line_list(reader);
  orvik::finish(reader);
}

constexpr long scan_lines = 10'000'000;
constexpr long kept_lines = 1'000'000;

void BM_ScanBeforeTheWindow(benchmark::State& state) {
  const int ifvac = static_cast<int>(state.range(0));
  // 10^7 lines from 300 nm to 400 nm; the window lies at 600 nm.
  const fs::path list = write_list("scan.lst", scan_lines, 300.0, 1e-5);
  for (auto _ : state) run_reader(list, ifvac, 600.0, 601.0);
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(scan_lines) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanBeforeTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KeptLines(benchmark::State& state) {
  // 10^6 lines between 500 and 510 nm, all inside the window.
  const fs::path list = write_list("kept.lst", kept_lines, 500.0, 1e-5);
  for (auto _ : state) run_reader(list, 0, 499.0, 511.0);
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(kept_lines) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeptLines)->Unit(benchmark::kMillisecond);

// The character check of one line's numeric fields by each classifier:
// with AVX2 (where the processor has it), eight columns at a time (the
// classifier of every other processor) and one at a time; on a line with
// unsigned integers (0) and on one with negative integers (1), the Lande
// factors and the isotope shift that lists often hold.
void BM_CharacterCheck(benchmark::State& state) {
  const auto classifier = static_cast<orvik::Classifier>(state.range(0));
  const std::string line =
      "   516.7321 -0.867 12.00   21850.405  0.0 3p 3P*       41197.403  1.0 "
      "4s 3S       8.00 -5.50  0.00NIST 3 0  0 0.000  0 0.000               " +
      std::string(state.range(1) == 0 ? " 5     500  200   120 0.000"
                                      : " 5    -500 -200  -120 0.000");
  for (auto _ : state) {
    benchmark::DoNotOptimize(line.data());
    benchmark::DoNotOptimize(orvik::plain_numeric_fields(line, classifier));
  }
}
BENCHMARK(BM_CharacterCheck)
    ->ArgsProduct({{static_cast<int>(orvik::Classifier::vector),
                    static_cast<int>(orvik::Classifier::eight_at_a_time),
                    static_cast<int>(orvik::Classifier::one_by_one)},
                   {0, 1}});

}  // namespace
