// Unit files: every program names files by unit number only.
//
// A unit is bound on first use to the file named by the environment variable
// FORT<n>, or else to fort.<n> in the working directory; units 5, 6 and 0 are
// standard input, output and error unless FORT5, FORT6 or FORT0 redirect
// them.  The layer keeps one table of connected units per process, buffers
// all I/O itself, frames binary records (4-byte little-endian counts around
// the payload, negative counts for the sub-records of a payload longer than
// 2,147,483,639 bytes) and reports every failure on standard error, naming
// the failure, the unit and the file, before it ends the process with a
// non-zero status.  Every connected unit is flushed and closed at every end
// of the process that goes through this layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

enum class Form { text, binary };

enum class Status {
  existing,  // the file must exist
  new_file,  // the file must not exist; it is created
  unknown,   // used as it is when it exists, created otherwise (implicit open)
  replace,   // created when missing, emptied when it exists: an output that
             // must not keep an earlier run's contents
  replace_on_close,  // written to a new file beside the bound one, which
                     // takes the bound file's place only when the unit is
                     // closed without failure: a file other programs read
                     // is never left half-written.  Symbolic links are
                     // followed (the link stays, its file is replaced); a
                     // device or a pipe is written as it is.
};

struct OpenMode {
  Status status = Status::unknown;
  bool append = false;     // position after the last record
  bool read_only = false;  // a write to the unit is a failure
};

// Exit statuses of the layer's own failures (distinct per kind) and of a
// program's own stops after its error message.
enum ExitStatus : int {
  exit_ok = 0,
  exit_program_stop = 1,     // a program stopped after its own message
  exit_end_of_file = 2,
  exit_conversion = 3,       // malformed number in a text field
  exit_file_missing = 4,
  exit_file_exists = 5,
  exit_short_record = 6,     // read asks for more than the record holds
  exit_bad_record = 7,       // damaged framing of a binary record
  exit_read_only = 8,
  exit_io_error = 9,         // open, read, write, flush or close failed
  exit_unit_conflict = 10,   // one file connected to two units
};

// Name of the program, used in every diagnostic ("dravon: ...").
void set_program_name(std::string_view name);
const std::string& program_name();

// A function called once before the process ends with a non-zero status
// (a layer failure or a program's error stop), before the units are
// closed.  The line-list readers use it to take their appended records back.
void set_failure_cleanup(void (*cleanup)());

// The file name a unit is (or would be) bound to: the value of FORT<n>, or
// "fort.<n>", or "(standard input)" etc. for the standard streams.
std::string bound_file_name(int unit);

// Connects `unit` to its bound file.  Opening a unit that is already
// connected first closes it.  A file is never connected to two units; nor
// is a regular file that the shell gave the process as a standard stream
// connected to a unit of its own.  A character device (/dev/null) may be.
//
// Writes beyond the file-size limit or into a pipe without a reader fail
// like any other write (the process ignores SIGXFSZ and SIGPIPE once it
// connects its first unit), so they are reported and cleaned up after.
void open_unit(int unit, Form form, OpenMode mode = {});
void rewind_unit(int unit);
// Closes the unit; one opened with Status::replace_on_close takes its
// bound file's place now.  At a failure of the process (a non-zero exit)
// such a unit is dropped instead, and its bound file is left as it was.
void close_unit(int unit);
void close_unit_and_delete(int unit);
// Disconnects `unit` without writing the output it still buffers: what was
// written since its last flush is dropped.  For a failure cleanup that takes
// a program's appends back, where a flush could fail again (a full disk).
void discard_unit(int unit);
void flush_unit(int unit);
// Flushes the unit and, for a regular file, waits until its data are on
// the disk, so that a later file may count on them.
void sync_unit(int unit);
bool unit_connected(int unit);

// Text records.  A read returns the record without its line feed (and
// without a carriage return before it); the view stays valid until the next
// operation on the unit.  End of file is a failure for read_text_record and
// an empty optional for try_read_text_record.
std::string_view read_text_record(int unit);
std::optional<std::string_view> try_read_text_record(int unit);
void write_text_record(int unit, std::string_view record);

// Binary records.  A read fills `dest` from the start of the next record's
// payload and skips the rest of the record; a payload shorter than `dest` is
// a failure.  read_binary_record returns the payload length.
void write_binary_record(int unit, std::span<const std::byte> payload);
std::size_t read_binary_record(int unit, std::span<std::byte> dest);
// As above, but end of file (no further record) returns an empty optional.
std::optional<std::size_t> try_read_binary_record(int unit,
                                                  std::span<std::byte> dest);

// Fills as much of `dest` as the next record holds and returns the record's
// payload length: for records whose length the reader learns from them.
std::size_t read_binary_record_partial(int unit, std::span<std::byte> dest);

// Flushes and closes every unit, then ends the process with `status`.
// At status 0 every unit is written out before any replacement takes its
// bound file's place, and a unit that cannot be written out fails the run
// (status exit_io_error, every replacement dropped).  A non-zero status
// follows a failure already reported on its one line: what cannot be
// written out then adds no second line.
[[noreturn]] void stop(int status = exit_ok);

// A program's own error stop: after the program has printed its message on
// the listing as its layout says, one line "<program>: <reason>" goes to
// standard error and the process ends with exit_program_stop.
[[noreturn]] void error_stop(std::string_view reason);

// A failure of the layer itself, for failures detected by the callers of the
// layer (for example a conversion failure found by a field parser).
[[noreturn]] void layer_failure(ExitStatus status, std::string_view what,
                                int unit);

}  // namespace common
