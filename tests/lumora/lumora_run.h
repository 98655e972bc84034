// Running the spectrum program on fixtures from synthfix, and reading its
// binary files with a record reader of the tests' own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace lumora_test {

using test_support::ProgramRun;
using test_support::read_file;
using test_support::write_file;

// Payloads of the records of a binary record file: a 4-byte little-endian
// count, the payload, the count again.
inline std::vector<std::string> read_records(const std::filesystem::path& p) {
  const std::string bytes = read_file(p);
  std::vector<std::string> records;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > bytes.size()) {
      ADD_FAILURE() << "damaged record framing in " << p;
      break;
    }
    records.push_back(bytes.substr(at + 4, static_cast<std::size_t>(n)));
    std::int32_t tail = 0;
    std::memcpy(&tail, bytes.data() + at + 4 + n, 4);
    EXPECT_EQ(tail, n) << p;
    at += 8 + static_cast<std::size_t>(n);
  }
  EXPECT_EQ(at, bytes.size()) << "trailing bytes in " << p;
  return records;
}

inline void write_records(const std::filesystem::path& p,
                          const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) {
    const std::int32_t n = static_cast<std::int32_t>(r.size());
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    bytes += r;
    bytes.append(reinterpret_cast<const char*>(&n), 4);
  }
  write_file(p, bytes);
}

template <class T>
T get(const std::string& payload, std::size_t offset) {
  T v{};
  EXPECT_LE(offset + sizeof(T), payload.size());
  if (offset + sizeof(T) <= payload.size())
    std::memcpy(&v, payload.data() + offset, sizeof(T));
  return v;
}

template <class T>
void put(std::string& payload, std::size_t offset, T v) {
  ASSERT_LE(offset + sizeof(T), payload.size());
  std::memcpy(payload.data() + offset, &v, sizeof(T));
}

// Runs synthfix on `recipe` in the current directory; the fixtures are
// then fort.25, fort.10, fort.9 and model.deck.
inline void make_fixtures(const std::string& recipe) {
  const ProgramRun run = test_support::run_program("synthfix", recipe);
  ASSERT_EQ(run.status, 0) << run.err;
}

// Runs lumora with `deck` on standard input.
inline ProgramRun run_lumora(const std::string& deck,
                             const std::vector<std::string>& env = {}) {
  return test_support::run_program("lumora", deck, env);
}

inline std::string deck() { return read_file("model.deck"); }

// The first point of the run's grid, exp(i ln(1 + 1/resolu)) for the
// first i whose point is not below wlbeg.
inline double first_grid_point(double wlbeg, double resolu) {
  const double ratiolg = std::log(1.0 + 1.0 / resolu);
  double i = std::trunc(std::log(wlbeg) / ratiolg);
  if (std::exp(i * ratiolg) < wlbeg) i += 1.0;
  return std::exp(i * ratiolg);
}

// Offsets in the spectrum file's records.
inline constexpr std::size_t header_bytes = 3816;
inline constexpr std::size_t line_record_bytes = 224;
inline constexpr std::size_t center_offset = 96;
inline constexpr std::size_t concen_offset = 104;

}  // namespace lumora_test
