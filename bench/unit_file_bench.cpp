// Throughput of the unit-file layer's binary records: 10^6 small records
// written, then read back, through one unit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"

namespace {

constexpr int records = 1000000;

// The process id in the name keeps two benchmark runs at once from sharing one file.
std::string bench_file() {
  return "/tmp/unit_file_bench." + std::to_string(::getpid());
}

void BM_WriteSmallRecords(benchmark::State& state) {
  ::setenv("FORT31", bench_file().c_str(), 1);
  for (auto _ : state) {
    // Each pass starts again at the front of the unit, so every pass rewrites the same 10^6
    // records instead of growing the file.
    common::rewind_unit(31);
    for (int i = 0; i < records; ++i)
      common::write_binary(31, std::int32_t{i}, 1.5 * i, 2.5f);
    common::flush_unit(31);
  }
  common::close_unit_and_delete(31);
  // Items are counted as records, so the reported rate is records per second, not passes.
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_WriteSmallRecords)->Unit(benchmark::kMillisecond);

void BM_ReadSmallRecords(benchmark::State& state) {
  ::setenv("FORT31", bench_file().c_str(), 1);
  // The records are written once, outside the timing, in the int32, double, float order the read
  // loop expects.
  common::rewind_unit(31);
  for (int i = 0; i < records; ++i)
    common::write_binary(31, std::int32_t{i}, 1.5 * i, 2.5f);
  for (auto _ : state) {
    common::rewind_unit(31);
    std::int32_t n;
    double x;
    float y;
    for (int i = 0; i < records; ++i) common::read_binary(31, n, x, y);
    benchmark::DoNotOptimize(x);
  }
  common::close_unit_and_delete(31);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ReadSmallRecords)->Unit(benchmark::kMillisecond);

}  // namespace
