// Fixed-column field conversions: formatting F and E fields, parsing F
// fields, and a whole statement (a spectrum row of ten 1PE12.4 values).
// Each reports ns per field and the heap allocations per field once warm,
// which should be zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"
#include "common/text_io.h"

namespace {
std::size_t allocations = 0;
}  // namespace

// Counts the heap allocations; kept out of line so that the compiler does
// not pair these malloc and free calls with the new-expressions it sees.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr std::size_t value_count = 4096;  // a power of two, for the mask

// Magnitudes spread over the range that listings print.
std::vector<double> sample_values() {
  std::mt19937_64 rng(93);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-6, 6);
  std::vector<double> v(value_count);
  for (double& x : v) x = mantissa(rng) * std::pow(10.0, exponent(rng));
  return v;
}

// Fields per second (items_per_second; ns per field is its inverse) and
// the heap allocations per field while timing.
void report(benchmark::State& state, std::size_t fields_per_iteration,
            std::size_t allocations_before) {
  const auto fields =
      static_cast<std::int64_t>(state.iterations() * fields_per_iteration);
  state.SetItemsProcessed(fields);
  state.counters["allocs_per_field"] =
      static_cast<double>(allocations - allocations_before) /
      static_cast<double>(fields);
}

void BM_FormatFixed(benchmark::State& state) {
  const std::vector<double> values = sample_values();
  std::string out;
  out.reserve(64);
  std::size_t i = 0;
  const std::size_t before = allocations;
  for (auto _ : state) {
    out.clear();
    common::put_fixed_field(out, values[i++ & (value_count - 1)], 12, 4);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, 1, before);
}
BENCHMARK(BM_FormatFixed)->Iterations(1'000'000);

void BM_FormatExponent1P(benchmark::State& state) {
  const std::vector<double> values = sample_values();
  std::string out;
  out.reserve(64);
  std::size_t i = 0;
  const std::size_t before = allocations;
  for (auto _ : state) {
    out.clear();
    common::put_exponent_field(out, values[i++ & (value_count - 1)], 12, 4,
                               0, 1);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, 1, before);
}
BENCHMARK(BM_FormatExponent1P)->Iterations(1'000'000);

void BM_ParseFixed(benchmark::State& state) {
  const std::vector<double> values = sample_values();
  // The fields as a line list holds them: F10.4 text, some without point.
  std::vector<std::string> fields;
  for (double x : values) {
    std::string f;
    common::put_fixed_field(f, x, 10, 4);
    fields.push_back(f);
  }
  fields[0] = "   12345  ";
  std::size_t i = 0;
  const std::size_t before = allocations;
  for (auto _ : state) {
    const auto v =
        common::parse_real_field(fields[i++ & (value_count - 1)], 4);
    benchmark::DoNotOptimize(v);
  }
  report(state, 1, before);
}
BENCHMARK(BM_ParseFixed)->Iterations(1'000'000);

// A whole write statement into a record: "0",A6,1P,10E12.4.
void BM_FormatSpectrumRow(benchmark::State& state) {
  static const common::Layout row(R"("0",A6,1P,10E12.4)");
  const std::vector<double> values = sample_values();
  const std::array<char, 8> label{'F', 'L', 'U', 'X', ' ', ' ', ' ', ' '};
  std::vector<common::OutItem> items(11);
  items[0].kind = common::OutItem::Kind::text;
  items[0].t = common::cell(label);
  std::string record;
  std::size_t i = 0;
  const std::size_t before = allocations;
  for (auto _ : state) {
    for (std::size_t k = 1; k <= 10; ++k) {
      items[k].kind = common::OutItem::Kind::real64;
      items[k].d = values[i++ & (value_count - 1)];
    }
    common::format_records(
        row, items, record,
        [](std::string_view r, void*) { benchmark::DoNotOptimize(r.data()); },
        nullptr);
  }
  report(state, 10, before);
}
BENCHMARK(BM_FormatSpectrumRow)->Iterations(100'000);

}  // namespace
