#include "common/line_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>

#include "common/binary_io.h"
#include "common/layout.h"
#include "common/units.h"

namespace common {
namespace {

// Bytes a record takes on file: the payload between its two 4-byte counts.
constexpr std::int64_t framed(std::size_t payload) {
  return static_cast<std::int64_t>(payload) + 8;
}

std::int64_t framed_record_bytes(int unit) {
  switch (unit) {
    case tape12: return framed(sizeof(Tape12Record));
    case tape19: return framed(sizeof(Tape19Record));
    default: return framed(sizeof(LineRecord));
  }
}

// What the cleanup needs to cut a line file back: plain storage, since the
// cleanup runs on the way out of the process.
struct StartSize {
  int unit = 0;
  std::string name;
  off_t size = 0;
  bool regular = false;
};
std::array<StartSize, line_file_units.size()> g_started;
std::size_t g_count = 0;

// Drops whatever the line units still buffer (a flush could fail again on
// a full disk) and cuts each file back to its size at the start.
void take_back_appends() {
  for (std::size_t i = 0; i < g_count; ++i) {
    const StartSize& f = g_started[i];
    discard_unit(f.unit);
    if (f.regular) (void)::truncate(f.name.c_str(), f.size);
  }
}

}  // namespace

void append_tape12(const Tape12Record& record) { write_binary(tape12, record); }
void append_tape14(const LineRecord& record) { write_binary(tape14, record); }
void append_tape19(const Tape19Record& record) { write_binary(tape19, record); }
void append_tape20(const LineRecord& record) { write_binary(tape20, record); }

std::int64_t counted_records(const RunParameters& run, int unit) {
  switch (unit) {
    case tape12: return run.nlines;
    case tape19: return run.n19;
    case tape14: return run.linout >= 0 ? run.nlines : 0;
    case tape20: return run.linout >= 0 ? run.n19 : 0;
    default: return 0;
  }
}

void begin_line_appends(const RunParameters& run, std::span<const int> units) {
  g_count = 0;
  for (int unit : units.first(std::min(units.size(), g_started.size()))) {
    StartSize f;
    f.unit = unit;
    f.name = bound_file_name(unit);
    struct stat st {};
    if (::stat(f.name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      f.regular = true;
      f.size = st.st_size;
    }
    // A device such as /dev/null cannot be measured; a file can.
    const std::int64_t records = counted_records(run, unit);
    const std::int64_t expected = records * framed_record_bytes(unit);
    if (f.regular && f.size != expected) {
      error_stop("line file of unit " + std::to_string(unit) + " (file " +
                 f.name + ") holds " + std::to_string(f.size) +
                 " bytes, but tape 93 counts " + std::to_string(records) +
                 " records of " + std::to_string(framed_record_bytes(unit)) +
                 " bytes on it: the line files and tape 93 disagree");
    }
    g_started[g_count++] = f;
  }
  set_failure_cleanup(take_back_appends);
}

void count_record(std::int32_t& count, int unit) {
  if (count == std::numeric_limits<std::int32_t>::max()) {
    error_stop("tape " + std::to_string(unit) + " would hold more than " +
               std::to_string(count) +
               " records, more than tape 93 can count");
  }
  ++count;
}

void commit_line_appends(const RunParameters& run) {
  // Whatever is still to be reported goes out before the commit, so that a
  // listing that cannot be written takes the appends back.
  flush_unit(6);
  for (std::size_t i = 0; i < g_count; ++i) {
    sync_unit(g_started[i].unit);
    close_unit(g_started[i].unit);
  }
  // The commit: tape 93 takes its new counts in one step.
  write_run_parameters(run);
  set_failure_cleanup(nullptr);
  g_count = 0;
}

void print_line_count(std::int64_t count, std::string_view text) {
  std::string record;
  put_integer_field(record, count, 10);
  record += text;
  write_text_record(6, record);
}

}  // namespace common
