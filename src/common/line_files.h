// The line files that carry a run's lines to the line-opacity step, and the
// all-or-nothing protocol by which a line-list reader appends to them.
//
// Tape 12 holds a compact record per line without level indices, tape 19
// one per line with them; tapes 14 and 20 hold the full line records of the
// same lines in the same order when the run's `linout` is >= 0.  Tape 93
// counts the records of tapes 12 and 19 (`nlines`, `n19`).
//
// A reader run either appends all its lines and rewrites tape 93 with the
// new counts, or leaves the line files exactly as it found them: the sizes
// are recorded when the appends begin and the files are cut back to them on
// every early stop, so tape 93 always counts what the files hold.  The
// rewrite of tape 93, which replaces the file whole, is the commit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/line_record.h"
#include "common/run_parameters.h"

namespace common {

inline constexpr int tape12 = 12;
inline constexpr int tape14 = 14;
inline constexpr int tape19 = 19;
inline constexpr int tape20 = 20;

// Tape 12 record, 32 bytes: a line without level indices on the run's grid.
struct Tape12Record {
  std::int32_t nbuff = 0;   // grid position
  float cgf = 0.0f;         // line strength in the writer's form
  std::int32_t nelion = 0;  // ion index
  float elo = 0.0f;         // energy of the lower level, cm-1
  float gammar = 0.0f;      // damping constants in the writer's form
  float gammas = 0.0f;
  float gammaw = 0.0f;
  float alpha = 0.0f;       // carried from the atomic line list
};
static_assert(sizeof(Tape12Record) == 32);
static_assert(offsetof(Tape12Record, elo) == 12);
static_assert(offsetof(Tape12Record, alpha) == 28);

// Tape 19 record, 64 bytes: a line with level indices.
struct Tape19Record {
  double wlvac = 0.0;        // wavelength on the run's scale, nm
  float elo = 0.0f;
  float cgf = 0.0f;
  std::int32_t nblo = 0;     // level indices
  std::int32_t nbup = 0;
  std::int32_t nelion = 0;
  std::int32_t type = 0;     // line type
  std::int32_t ncon = 0;
  std::int32_t nelionx = 0;  // position of the species in the table of
                             // species with departure coefficients
  float gammar = 0.0f;
  float gammas = 0.0f;
  float gammaw = 0.0f;
  float alpha = 0.0f;
  std::int32_t nbuff = 0;
  std::int32_t lim = 0;      // window class
};
static_assert(sizeof(Tape19Record) == 64);
static_assert(offsetof(Tape19Record, nblo) == 16);
static_assert(offsetof(Tape19Record, nelionx) == 36);
static_assert(offsetof(Tape19Record, gammar) == 40);
static_assert(offsetof(Tape19Record, nbuff) == 56);
static_assert(offsetof(Tape19Record, lim) == 60);

// One binary record each, appended to the connected unit.
void append_tape12(const Tape12Record& record);
void append_tape14(const LineRecord& record);
void append_tape19(const Tape19Record& record);
void append_tape20(const LineRecord& record);

// The number of records of `unit` that tape 93 counts: `nlines` for tapes
// 12 and 14, `n19` for tapes 19 and 20, and none on tapes 14 and 20 when
// `linout` < 0.
std::int64_t counted_records(const RunParameters& run, int unit);

// Begins a reader's appends to `units`, which are connected for appending.
// Refuses the run (error stop) when a line file does not hold exactly the
// records that tape 93 counts; remembers each file's size and arranges that
// any later stop with a non-zero status cuts the files back to it.
void begin_line_appends(const RunParameters& run, std::span<const int> units);

// Adds one to a count of tape 93 for a record about to be appended; refuses
// the run when the count would not fit its 32-bit field.
void count_record(std::int32_t& count, int unit);

// Ends the appends: flushes the listing (unit 6), puts the line files on
// the disk and closes them, and replaces tape 93 with `run`.  That
// replacement is the commit: any failure before it cuts the line files
// back and leaves tape 93 as it was, and nothing is written after it.  The
// reader's listing must be complete when this is called.
void commit_line_appends(const RunParameters& run);

// One line of a reader's listing: a count in I10 followed by its text.
void print_line_count(std::int64_t count, std::string_view text);

}  // namespace common
