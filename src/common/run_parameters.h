// The run-parameter record: the only record of tape 93, written by the
// set-up program and rewritten by the line-list readers with their counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace common {

inline constexpr int tape93 = 93;
// The line files the set-up program creates empty and the readers append
// to: tape 12 (compact records of lines without level indices), tape 14
// (their full line records), tape 19 (lines with level indices), tape 20.
inline constexpr std::array<int, 4> line_file_units{12, 14, 19, 20};

inline constexpr int depth_table_rows = 99;
inline constexpr int depth_table_values = 7;

// The 2848-byte payload, items back to back in this order; the natural
// alignment of the members gives exactly the stored offsets.
struct RunParameters {
  std::int32_t nlines = 0;  // records on tape 12
  std::int32_t length = 0;  // points of the run's wavelength grid
  std::int32_t ifvac = 1;   // 1: wavelengths from level energies; 0: as listed
  std::int32_t ifnlte = 0;
  std::int32_t n19 = 0;     // records on tape 19
  float turbv = 0.0f;       // km/s
  // Seven values per depth index j = 1..99, the value index running
  // fastest: value k of depth j is deckj[7 (j - 1) + k - 1].
  std::array<float, depth_table_rows * depth_table_values> deckj{};
  std::int32_t ifpred = 0;
  double wlbeg = 0.0;       // nm
  double wlend = 0.0;       // nm
  double resolu = 0.0;
  double ratio = 0.0;       // 1 + 1/resolu
  double ratiolg = 0.0;     // ln ratio
  float cutoff = 0.0f;
  std::int32_t linout = 0;
};

static_assert(sizeof(RunParameters) == 2848);
static_assert(offsetof(RunParameters, turbv) == 20);
static_assert(offsetof(RunParameters, deckj) == 24);
static_assert(offsetof(RunParameters, ifpred) == 2796);
static_assert(offsetof(RunParameters, wlbeg) == 2800);
static_assert(offsetof(RunParameters, ratiolg) == 2832);
static_assert(offsetof(RunParameters, cutoff) == 2840);
static_assert(offsetof(RunParameters, linout) == 2844);

// Reads the record from the start of tape 93.
RunParameters read_run_parameters();
// Writes the record as the only record of tape 93 and closes the unit.  A
// tape 93 that is a regular file is replaced whole, once the new record is
// on the disk: a failure on the way leaves the earlier record as it was.
void write_run_parameters(const RunParameters& record);

}  // namespace common
