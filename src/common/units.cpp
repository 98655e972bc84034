// The table of connected units: binding, opening, buffered I/O, record
// framing, and the single exit path of every program.
#include "common/units.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "common/unit_file.h"

namespace common {
namespace {

std::string g_program = "program";
void (*g_cleanup)() = nullptr;
bool g_ending = false;  // an exit is under way: no second one from inside it

// Never destroyed: the table must outlive every static destructor, above
// all the one below that flushes the units when a process leaves main.
std::map<int, std::unique_ptr<UnitFile>>& table() {
  static auto& units = *new std::map<int, std::unique_ptr<UnitFile>>;
  return units;
}

void write_stderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(2, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Flushes and closes every unit; returns the first failure, if any.  At a
// normal end every unit is written out, each replacement onto the disk,
// before any replacement takes its bound file's place; at a failure of the
// process, or of that writing, replacements are dropped and their bound
// files left as they were.
std::string close_all(bool failed) {
  std::string first_error;
  auto note = [&first_error](const std::string& error, int number,
                             const UnitFile& unit) {
    if (!error.empty() && first_error.empty())
      first_error = error + ", unit " + std::to_string(number) + ", file " +
                    unit.name();
  };
  auto& units = table();
  for (auto it = units.begin(); !failed && it != units.end(); ++it) {
    UnitFile& unit = *it->second;
    const UnitFile::Result written =
        unit.replaces_on_close() ? unit.sync() : unit.flush();
    note(written.message, it->first, unit);
    failed = !written.ok();
  }
  for (auto& [number, unit] : units) {
    if (failed && unit->replaces_on_close()) {
      unit->abandon();
      continue;
    }
    note(unit->close(), number, *unit);
  }
  units.clear();
  return first_error;
}

[[noreturn]] void end_process(int status) {
  if (g_ending) std::_Exit(status == 0 ? exit_io_error : status);
  g_ending = true;
  if (status != 0 && g_cleanup != nullptr) g_cleanup();
  const std::string error = close_all(status != 0);
  // A failure has been reported already: what it leaves unwritable (a
  // listing beyond the same file-size limit, say) is part of it.
  if (!error.empty() && status == 0) {
    write_stderr(g_program + ": fatal: " + error + "\n");
    status = exit_io_error;
  }
  std::_Exit(status);
}

// A process that leaves main without stop() still gets its units flushed.
struct FlushAtExit {
  ~FlushAtExit() {
    if (g_ending) return;
    const std::string error = close_all(false);
    if (!error.empty()) {
      write_stderr(g_program + ": fatal: " + error + "\n");
      std::_Exit(exit_io_error);
    }
  }
};
FlushAtExit g_flush_at_exit;

[[noreturn]] void fail(ExitStatus status, std::string_view what, int unit,
                       std::string_view file) {
  std::string line = g_program + ": fatal: " + std::string(what) + ", unit " +
                     std::to_string(unit) + ", file " + std::string(file) +
                     "\n";
  // What the failing unit still holds cannot go out: the exit would only
  // try it again and report the same failure a second time.
  auto& units = table();
  units.erase(unit);
  // The listing so far goes out first, so the diagnostic follows it.
  if (auto it = units.find(6); it != units.end()) (void)it->second->flush();
  write_stderr(line);
  end_process(status);
}

// The unit, connected on first use as an implicit open.
UnitFile& connected(int unit, Form form) {
  auto& units = table();
  if (auto it = units.find(unit); it != units.end()) return *it->second;
  open_unit(unit, form, OpenMode{});
  return *units.at(unit);
}

void check(int unit, const UnitFile& file, const UnitFile::Result& result) {
  if (result.ok()) return;
  fail(result.status, result.message, unit, file.name());
}

// A write beyond the file-size limit (SIGXFSZ) or into a pipe nobody reads
// (SIGPIPE) would otherwise kill the process before it could report the
// failure and take back what it wrote.
void report_write_signals_as_failures() {
  static const bool ignored = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

}  // namespace

void set_program_name(std::string_view name) { g_program = name; }
const std::string& program_name() { return g_program; }
void set_failure_cleanup(void (*cleanup)()) { g_cleanup = cleanup; }

std::string bound_file_name(int unit) {
  const std::string variable = "FORT" + std::to_string(unit);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr)
    return value;
  switch (unit) {
    case 5: return "(standard input)";
    case 6: return "(standard output)";
    case 0: return "(standard error)";
    default: return "fort." + std::to_string(unit);
  }
}

void open_unit(int unit, Form form, OpenMode mode) {
  report_write_signals_as_failures();
  auto& units = table();
  if (units.count(unit) != 0) close_unit(unit);
  const std::string name = bound_file_name(unit);
  const std::string variable = "FORT" + std::to_string(unit);
  const bool redirected = std::getenv(variable.c_str()) != nullptr;
  std::unique_ptr<UnitFile> file;
  if (!redirected && (unit == 0 || unit == 5 || unit == 6)) {
    file = UnitFile::standard_stream(unit == 5 ? 0 : unit == 6 ? 1 : 2, name,
                                     form);
  } else {
    UnitFile::Result result;
    file = UnitFile::open(name, form, mode, result);
    if (!result.ok()) fail(result.status, result.message, unit, name);
  }
  for (const auto& [other, connected_file] : units) {
    if (connected_file->same_file(*file)) {
      file.reset();  // a replacement begun is removed again
      fail(exit_unit_conflict,
           "file is already connected to unit " + std::to_string(other), unit,
           name);
    }
  }
  // Emptied only now: a file that another unit holds is never cut.
  if (mode.status == Status::replace) {
    const UnitFile::Result result = file->empty();
    if (!result.ok()) fail(result.status, result.message, unit, name);
  }
  units[unit] = std::move(file);
}

bool unit_connected(int unit) { return table().count(unit) != 0; }

void rewind_unit(int unit) {
  UnitFile& file = connected(unit, Form::binary);
  check(unit, file, file.rewind());
}

void flush_unit(int unit) {
  auto& units = table();
  if (auto it = units.find(unit); it != units.end())
    check(unit, *it->second, it->second->flush());
}

void sync_unit(int unit) {
  auto& units = table();
  if (auto it = units.find(unit); it != units.end())
    check(unit, *it->second, it->second->sync());
}

void close_unit(int unit) {
  auto& units = table();
  auto it = units.find(unit);
  if (it == units.end()) return;
  std::unique_ptr<UnitFile> file = std::move(it->second);
  units.erase(it);
  const std::string error = file->close();
  if (!error.empty()) fail(exit_io_error, error, unit, file->name());
}

void close_unit_and_delete(int unit) {
  auto& units = table();
  auto it = units.find(unit);
  if (it == units.end()) return;
  const std::string name = it->second->name();
  const bool is_file = it->second->is_regular_file();
  close_unit(unit);
  if (is_file && ::unlink(name.c_str()) != 0)
    fail(exit_io_error, std::string("cannot delete file: ") +
                            std::strerror(errno), unit, name);
}

void discard_unit(int unit) { table().erase(unit); }

std::string_view read_text_record(int unit) {
  UnitFile& file = connected(unit, Form::text);
  std::string_view record;
  const UnitFile::Result result = file.read_text(record);
  if (result.status == exit_ok && result.end_of_file)
    fail(exit_end_of_file, "end of file during read", unit, file.name());
  check(unit, file, result);
  return record;
}

std::optional<std::string_view> try_read_text_record(int unit) {
  UnitFile& file = connected(unit, Form::text);
  std::string_view record;
  const UnitFile::Result result = file.read_text(record);
  check(unit, file, result);
  if (result.end_of_file) return std::nullopt;
  // Taken apart and put together again: copying the view whole would load
  // in one piece what was just stored in two, which stalls the processor.
  const char* const data = record.data();
  const std::size_t size = record.size();
  return std::string_view(data, size);
}

void write_text_record(int unit, std::string_view record) {
  UnitFile& file = connected(unit, Form::text);
  check(unit, file, file.write_text(record));
}

void write_binary_record(int unit, std::span<const std::byte> payload) {
  UnitFile& file = connected(unit, Form::binary);
  check(unit, file, file.write_record(payload));
}

namespace {

// One record read into dest, the end of the file a failure.  Not through
// try_read_binary_record: its result, a flag stored apart from the length
// and loaded with it in one piece, stalls the processor on every record.
std::size_t read_record_or_fail(int unit, std::span<std::byte> dest,
                                bool partial) {
  UnitFile& file = connected(unit, Form::binary);
  std::size_t payload = 0;
  const UnitFile::Result result = file.read_record(dest, payload, partial);
  check(unit, file, result);
  if (result.end_of_file)
    fail(exit_end_of_file, "end of file during read", unit, file.name());
  return payload;
}

}  // namespace

std::size_t read_binary_record(int unit, std::span<std::byte> dest) {
  return read_record_or_fail(unit, dest, false);
}

std::optional<std::size_t> try_read_binary_record(int unit,
                                                  std::span<std::byte> dest) {
  UnitFile& file = connected(unit, Form::binary);
  std::size_t payload = 0;
  const UnitFile::Result result = file.read_record(dest, payload);
  check(unit, file, result);
  if (result.end_of_file) return std::nullopt;
  return payload;
}

std::size_t read_binary_record_partial(int unit, std::span<std::byte> dest) {
  return read_record_or_fail(unit, dest, true);
}

void stop(int status) { end_process(status); }

void error_stop(std::string_view reason) {
  auto& units = table();
  if (auto it = units.find(6); it != units.end()) (void)it->second->flush();
  write_stderr(g_program + ": " + std::string(reason) + "\n");
  end_process(exit_program_stop);
}

void layer_failure(ExitStatus status, std::string_view what, int unit) {
  auto& units = table();
  auto it = units.find(unit);
  fail(status, what, unit,
       it != units.end() ? it->second->name() : bound_file_name(unit));
}

}  // namespace common
