// The unit-file layer: binding, record framing, positioning and failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/binary_io.h"
#include "common/unit_file.h"
#include "common/units.h"
#include "support/scratch_dir.h"

namespace {

using test_support::read_file;
using test_support::ScratchDir;
using test_support::write_file;
using ::testing::ExitedWithCode;

std::string bytes_of(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// No file may grow beyond `bytes` (for this process: a death test's child).
void limit_file_size(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Makes file permissions bind this process as they bind any user but
// root: a process running as root gives up the capabilities that let it
// pass them.  For a death test's child, which cannot take them back.
void meet_file_permissions() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const auto bit = ~(1u << (cap % 32));
    data[cap / 32].effective &= bit;
    data[cap / 32].permitted &= bit;
  }
  (void)::syscall(SYS_capset, &header, data);
}

// Whether a process made to meet file permissions is refused a write to a
// write-protected file.
bool write_protection_binds() {
  write_file("probe", "");
  std::filesystem::permissions("probe", std::filesystem::perms::owner_read);
  const pid_t pid = ::fork();
  if (pid == 0) {
    meet_file_permissions();
    ::_exit(::access("probe", W_OK) == 0 ? 1 : 0);
  }
  int status = 0;
  const bool binds = pid > 0 && ::waitpid(pid, &status, 0) == pid &&
                     WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::filesystem::remove("probe");
  return binds;
}

class Units : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int unit : {1, 2, 3, 7, 9, 10, 11, 12}) common::close_unit(unit);
    for (const char* v : {"FORT1", "FORT6", "FORT7", "FORT9"}) ::unsetenv(v);
  }
  ScratchDir dir_;
};

TEST_F(Units, TwoIntegerRecordIsSixteenFramedBytes) {
  common::write_binary(12, std::int32_t{1}, std::int32_t{2});
  common::close_unit(12);
  EXPECT_EQ(read_file("fort.12"),
            bytes_of({8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}));
}

TEST_F(Units, ShortReadSkipsRestOfRecord) {
  common::write_binary(9, 1.5, 2.5);
  common::write_binary(9, std::int32_t{42});
  common::rewind_unit(9);
  double first = 0;
  EXPECT_EQ(common::read_binary(9, first), 16u);
  EXPECT_EQ(first, 1.5);
  std::int32_t next = 0;
  common::read_binary(9, next);
  EXPECT_EQ(next, 42);
  double extra;
  EXPECT_FALSE(common::try_read_binary_record(
      9, std::span<std::byte>(reinterpret_cast<std::byte*>(&extra), 8)));
}

TEST_F(Units, ReadingMoreThanTheRecordHoldsFails) {
  common::write_binary(9, 1.5, 2.5);
  common::rewind_unit(9);
  std::array<double, 3> three{};
  EXPECT_EXIT(common::read_binary(9, std::span<double>(three)),
              ExitedWithCode(common::exit_short_record),
              "requires 24 bytes but the record holds 16, unit 9, file fort.9");
  // The same record after others, already in the buffer when it is read.
  common::rewind_unit(9);
  common::write_binary(9, 0.5);
  common::write_binary(9, 1.5, 2.5);
  common::write_binary(9, 3.5, 4.5, 5.5);
  common::rewind_unit(9);
  double first = 0.0;
  common::read_binary(9, first);
  EXPECT_EXIT(common::read_binary(9, std::span<double>(three)),
              ExitedWithCode(common::exit_short_record),
              "requires 24 bytes but the record holds 16, unit 9, file fort.9");
}

TEST_F(Units, WriteAfterRewindReplacesTheFile) {
  for (int i = 0; i < 3; ++i) common::write_binary(9, std::int32_t{i});
  common::rewind_unit(9);
  common::write_binary(9, 7.0);
  common::close_unit(9);
  EXPECT_EQ(std::filesystem::file_size("fort.9"), 16u);
}

TEST_F(Units, ImplicitOpenOfAnExistingFileRewritesItFromTheStart) {
  write_file("fort.9", std::string(100, 'x'));
  common::write_binary(9, std::int32_t{5});
  common::close_unit(9);
  EXPECT_EQ(std::filesystem::file_size("fort.9"), 12u);
}

TEST_F(Units, AppendAddsAfterTheLastRecord) {
  common::write_binary(12, std::int32_t{1});
  common::close_unit(12);
  common::open_unit(12, common::Form::binary,
                    {common::Status::existing, /*append=*/true});
  common::write_binary(12, std::int32_t{2});
  common::rewind_unit(12);
  std::int32_t a = 0, b = 0;
  common::read_binary(12, a);
  common::read_binary(12, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(Units, SubRecordsRoundTripWithTheirSignedCounts) {
  common::detail::max_subrecord_bytes = 8;
  std::vector<std::int32_t> values{1, 2, 3, 4, 5};  // 20 bytes: 8 + 8 + 4
  common::write_binary(9, values);
  common::write_binary(9, std::int32_t{99});
  common::detail::max_subrecord_bytes = 2147483639;
  common::close_unit(9);
  const std::string raw = read_file("fort.9");
  const std::string expected =
      bytes_of({0xf8, 0xff, 0xff, 0xff, 1, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}) +
      bytes_of({0xf8, 0xff, 0xff, 0xff, 3, 0, 0, 0, 4, 0, 0, 0, 0xf8, 0xff, 0xff, 0xff}) +
      bytes_of({4, 0, 0, 0, 5, 0, 0, 0, 0xfc, 0xff, 0xff, 0xff}) +
      bytes_of({4, 0, 0, 0, 99, 0, 0, 0, 4, 0, 0, 0});
  EXPECT_EQ(raw, expected);

  std::vector<std::int32_t> back(5);
  EXPECT_EQ(common::read_binary(9, back), 20u);
  EXPECT_EQ(back, values);
  std::int32_t last = 0;
  common::read_binary(9, last);
  EXPECT_EQ(last, 99);
}

TEST_F(Units, CountedRecordsAreReadInOnePass) {
  common::write_binary(9, std::int32_t{3}, 1.0, 2.0, 3.0);
  common::write_binary(9, std::int32_t{400}, 1.0);  // a count beyond the table
  common::write_binary(9, std::int32_t{2}, 1.0);    // fewer items than counted
  common::rewind_unit(9);
  std::array<double, 4> items{};
  EXPECT_EQ(common::read_counted_record(9, std::span<double>(items)), 3);
  EXPECT_EQ(items, (std::array<double, 4>{1.0, 2.0, 3.0, 0.0}));
  items.fill(0.0);
  EXPECT_EQ(common::read_counted_record(9, std::span<double>(items)), 400);
  EXPECT_EQ(items, (std::array<double, 4>{}));
  EXPECT_EXIT(common::read_counted_record(9, std::span<double>(items)),
              ExitedWithCode(common::exit_short_record), "fewer items than its count 2");
}

TEST_F(Units, DamagedFramingIsRefused) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {bytes_of({8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0}), "framing is damaged"},
      {bytes_of({0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0}), "exceeds what the file holds"},
      {bytes_of({8, 0, 0, 0, 1, 0, 0, 0}), "exceeds what the file holds"},
      {bytes_of({8, 0}), "end of file inside a binary record"},
  };
  for (const Case& c : cases) {
    write_file("fort.10", c.bytes);
    std::int32_t x;
    EXPECT_EXIT(common::read_binary(10, x), ExitedWithCode(common::exit_bad_record),
                c.message);
  }
}

// Records of many sizes, far more than one buffer holds, so that they lie
// within the buffer, across its end and beyond its size: each reads back
// whole, in part (the rest skipped) and into more room than it holds.
TEST_F(Units, RecordsOfEverySizeReadBackWhereverTheyLieInTheBuffer) {
  const std::size_t sizes[] = {0, 1, 3, 4, 7, 8, 396, 620, 4093, 9048, 65535, 65536, 70001};
  auto byte_of = [](std::size_t record, std::size_t i) {
    return static_cast<std::byte>((record * 131 + i * 7) % 251);
  };
  std::vector<std::size_t> lengths;
  for (int round = 0; round < 7; ++round)
    for (std::size_t n : sizes) lengths.push_back(n);
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    std::vector<std::byte> payload(lengths[r]);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = byte_of(r, i);
    common::write_binary_record(9, payload);
  }
  common::rewind_unit(9);
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    const std::size_t n = lengths[r];
    // Whole, half, or more room than the record holds, by turns.
    const int kind = static_cast<int>(r % 3);
    std::vector<std::byte> dest(kind == 0 ? n : kind == 1 ? n / 2 : n + 10, std::byte{0xee});
    const std::size_t payload = kind == 2 ? common::read_binary_record_partial(9, dest)
                                          : common::read_binary_record(9, dest);
    ASSERT_EQ(payload, n) << "record " << r;
    const std::size_t filled = std::min(n, dest.size());
    for (std::size_t i = 0; i < dest.size(); ++i)
      ASSERT_EQ(dest[i], i < filled ? byte_of(r, i) : std::byte{0xee})
          << "record " << r << ", byte " << i;
  }
  EXPECT_FALSE(common::try_read_binary_record(9, {}));
}

// Record framing across the end of the bytes that one fill of a unit's
// buffer brought in: a record whose head word is split there, or whose
// trailing length word ends 0 to 4 bytes past them.  Only a record whose
// trailing word lies wholly among the buffered bytes may be taken in one
// step; any other is read on from the file.  Three records are written,
// the middle one across the fill, and read back through the layer with
// their payloads and the clean end of the file behind them: from a regular
// file, whose first fill is the whole buffer of 64 KiB, and from a pipe,
// whose fills end where the writes did and past which the buffer still
// holds the zeros of a record read before (where a trailing word taken in
// one step would find the high bytes of a small length).
class RecordAcrossAFill {
 public:
  static constexpr std::size_t buffer_fill = std::size_t{1} << 16;
  static constexpr std::size_t pipe_fill = 1000;
  static constexpr std::size_t middle_payload = 100;
  static constexpr std::size_t middle_framed = middle_payload + 8;

  // `past`: bytes of the middle record's framing beyond the first fill.
  RecordAcrossAFill(std::size_t fill, std::size_t past)
      : payloads_{pattern(fill - 8 - (middle_framed - past), 1),
                  pattern(middle_payload, 2), pattern(12, 3)} {}

  void read_from_a_regular_file() {
    write_file("records.bin", framed(payloads_[0]) + framed(payloads_[1]) +
                                  framed(payloads_[2]));
    std::unique_ptr<common::UnitFile> unit = open("records.bin");
    ASSERT_TRUE(unit);
    for (const std::string& p : payloads_)
      if (!read_back(*unit, p)) return;
    expect_end(*unit);
  }

  void read_from_a_pipe() {
    ASSERT_EQ(::mkfifo("records.pipe", 0600), 0);
    // Open for writing too, so that the unit's open does not wait for a
    // writer and the pipe holds exactly what was written when it is read.
    const int writer = ::open("records.pipe", O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::unique_ptr<common::UnitFile> unit = open("records.pipe");
    ASSERT_TRUE(unit);
    const std::string zeros(2 * pipe_fill, '\0');
    const std::string rest =
        framed(payloads_[0]) + framed(payloads_[1]) + framed(payloads_[2]);
    put(writer, framed(zeros));
    bool good = read_back(*unit, zeros);
    put(writer, rest.substr(0, pipe_fill));
    good = good && read_back(*unit, payloads_[0]);
    put(writer, rest.substr(pipe_fill));
    ::close(writer);
    good = good && read_back(*unit, payloads_[1]) && read_back(*unit, payloads_[2]);
    if (good) expect_end(*unit);
  }

 private:
  static std::string pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(1 + (seed * 37 + i * 11) % 250);
    return s;
  }
  static std::string framed(const std::string& payload) {
    const std::int32_t n = static_cast<std::int32_t>(payload.size());
    const std::string count(reinterpret_cast<const char*>(&n), 4);
    return count + payload + count;
  }
  static void put(int fd, const std::string& bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  static std::unique_ptr<common::UnitFile> open(const std::string& name) {
    common::UnitFile::Result result;
    auto unit = common::UnitFile::open(name, common::Form::binary,
                                       {common::Status::existing, false, true}, result);
    EXPECT_TRUE(result.ok()) << result.message;
    return unit;
  }
  // Reads the next record whole; false, with the failure reported, when
  // it is not `expected`.
  static bool read_back(common::UnitFile& unit, const std::string& expected) {
    std::string got(expected.size(), '\x7f');
    std::size_t payload = 0;
    const common::UnitFile::Result r =
        unit.read_record(std::as_writable_bytes(std::span(got.data(), got.size())), payload);
    EXPECT_TRUE(r.ok() && !r.end_of_file) << r.message;
    EXPECT_EQ(payload, expected.size());
    EXPECT_TRUE(got == expected) << "record of " << expected.size() << " bytes";
    return r.ok() && !r.end_of_file && payload == expected.size() && got == expected;
  }
  static void expect_end(common::UnitFile& unit) {
    std::size_t payload = 0;
    const common::UnitFile::Result r = unit.read_record({}, payload);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(r.end_of_file);
  }

  std::vector<std::string> payloads_;
};

TEST_F(Units, RecordFramingAcrossTheEndOfABufferFillReadsBack) {
  constexpr std::size_t framed = RecordAcrossAFill::middle_framed;
  const struct {
    const char* name;
    std::size_t past;
  } cases[] = {
      {"trailing word ending at the fill", 0},
      {"trailing word ending 1 byte past", 1},
      {"trailing word ending 2 bytes past", 2},
      {"trailing word ending 3 bytes past", 3},
      {"trailing word wholly past", 4},
      {"head word alone in the fill", framed - 4},
      {"head word split 3 + 1", framed - 3},
      {"head word split 2 + 2", framed - 2},
      {"head word split 1 + 3", framed - 1},
      {"record starting the next fill", framed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SCOPED_TRACE("regular file");
      ScratchDir dir;
      RecordAcrossAFill(RecordAcrossAFill::buffer_fill, c.past).read_from_a_regular_file();
    }
    {
      SCOPED_TRACE("pipe");
      ScratchDir dir;
      RecordAcrossAFill(RecordAcrossAFill::pipe_fill, c.past).read_from_a_pipe();
    }
  }
}

TEST_F(Units, TextRecordsDropCarriageReturnsAndKeepAnUnterminatedLastLine) {
  write_file("fort.11", "first\r\n\nlast");
  EXPECT_EQ(common::read_text_record(11), "first");
  EXPECT_EQ(common::read_text_record(11), "");
  EXPECT_EQ(common::read_text_record(11), "last");
  EXPECT_FALSE(common::try_read_text_record(11));
}

TEST_F(Units, TextRecordLongerThanTheBufferIsReadWhole) {
  const std::string longline(3 << 20, 'a');
  write_file("fort.11", longline + "\nshort\n");
  EXPECT_EQ(common::read_text_record(11), longline);
  EXPECT_EQ(common::read_text_record(11), "short");
}

TEST_F(Units, EndOfFileOnATextReadFails) {
  write_file("fort.11", "");
  EXPECT_EXIT(common::read_text_record(11), ExitedWithCode(common::exit_end_of_file),
              "end of file during read, unit 11, file fort.11");
}

TEST_F(Units, OpenRulesForExistingAndNewFiles) {
  EXPECT_EXIT(common::open_unit(10, common::Form::binary, {common::Status::existing}),
              ExitedWithCode(common::exit_file_missing), "file not found, unit 10, file fort.10");
  write_file("fort.14", "");
  EXPECT_EXIT(common::open_unit(14, common::Form::binary, {common::Status::new_file}),
              ExitedWithCode(common::exit_file_exists),
              "file already exists, unit 14, file fort.14");
}

TEST_F(Units, ReplaceEmptiesAnOutputButNeverAFileAnotherUnitHolds) {
  write_file("fort.7", "an earlier run's spectrum");
  common::open_unit(7, common::Form::binary, {common::Status::replace});
  common::close_unit(7);
  EXPECT_EQ(std::filesystem::file_size("fort.7"), 0u);

  write_file("input.bin", "expensive input");
  ::setenv("FORT9", "input.bin", 1);
  ::setenv("FORT7", "input.bin", 1);
  common::open_unit(9, common::Form::binary, {common::Status::existing});
  EXPECT_EXIT(common::open_unit(7, common::Form::binary, {common::Status::replace}),
              ExitedWithCode(common::exit_unit_conflict), "already connected to unit 9");
  EXPECT_EQ(read_file("input.bin"), "expensive input");
}

// A replacement is written beside its file and takes the file's place only
// when closed: until then the old bytes stand, afterwards nothing but the
// new file is left.  A link keeps pointing at the replaced file, and the
// file keeps its permissions.
TEST_F(Units, ReplaceOnCloseTakesTheFilesPlaceWhenClosed) {
  namespace fs = std::filesystem;
  const common::OpenMode replacement{common::Status::replace_on_close};
  write_file("fort.7", "an earlier run's record");
  fs::permissions("fort.7", fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::group_read);
  common::open_unit(7, common::Form::binary, replacement);
  common::write_binary(7, std::int32_t{1}, std::int32_t{2});
  common::flush_unit(7);
  EXPECT_EQ(read_file("fort.7"), "an earlier run's record");
  common::close_unit(7);
  EXPECT_EQ(read_file("fort.7"),
            bytes_of({8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}));
  EXPECT_EQ(fs::status("fort.7").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through links: to an earlier file in another directory, and to a file
  // that does not exist yet.
  fs::create_directory("runs");
  write_file("runs/run.par", "old");
  fs::create_symlink("runs/run.par", "t7");
  fs::create_symlink("new.par", "t9");
  ::setenv("FORT7", "t7", 1);
  ::setenv("FORT9", "t9", 1);
  for (int unit : {7, 9}) {
    common::open_unit(unit, common::Form::binary, replacement);
    common::write_binary(unit, std::int32_t{unit});
    common::close_unit(unit);
  }
  EXPECT_TRUE(fs::is_symlink("t7"));
  EXPECT_TRUE(fs::is_symlink("t9"));
  EXPECT_EQ(read_file("runs/run.par"), bytes_of({4, 0, 0, 0, 7, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(read_file("new.par"), bytes_of({4, 0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(test_support::directory_snapshot().size(), 5u);  // nothing else
  EXPECT_EQ(std::distance(fs::directory_iterator("runs"), fs::directory_iterator()), 1);
}

// A process that fails (its own stop, a full disk, a file-size limit)
// leaves the file a replacement was for as it was, and removes the
// replacement; a device is written as it is and never removed.
TEST_F(Units, AFailureLeavesTheFileAReplacementWasFor) {
  const common::OpenMode replacement{common::Status::replace_on_close};
  write_file("fort.7", "an earlier run's record");
  const auto before = test_support::directory_snapshot();
  EXPECT_EXIT(
      {
        common::open_unit(7, common::Form::binary, replacement);
        common::write_binary(7, 1.0);
        common::flush_unit(7);
        common::error_stop("stopped");
      },
      ExitedWithCode(common::exit_program_stop), "stopped");
  EXPECT_EXIT(
      {
        limit_file_size(1000);
        common::open_unit(7, common::Form::binary, replacement);
        common::write_binary(7, std::vector<char>(2000, 'x'));
        common::close_unit(7);
      },
      ExitedWithCode(common::exit_io_error), "write failed: File too large, unit 7");
  EXPECT_EQ(test_support::directory_snapshot(), before);

  std::filesystem::create_symlink("/dev/full", "t93");
  ::setenv("FORT7", "t93", 1);
  EXPECT_EXIT(
      {
        common::open_unit(7, common::Form::binary, replacement);
        common::write_binary(7, 1.0);
        common::close_unit(7);
      },
      ExitedWithCode(common::exit_io_error), "No space left on device, unit 7, file t93");
  EXPECT_EQ(std::filesystem::read_symlink("t93"), "/dev/full");
}

// A write-protected file is not replaced behind its protection: only a
// process that could write it in place (its owner after a chmod, root) may.
TEST_F(Units, AWriteProtectedFileIsNotReplaced) {
  write_file("fort.7", "protected");
  std::filesystem::permissions("fort.7", std::filesystem::perms::owner_read);
  const bool writable = ::access("fort.7", W_OK) == 0;
  EXPECT_EXIT(
      {
        common::open_unit(7, common::Form::binary,
                          {common::Status::replace_on_close});
        common::write_binary(7, 1.0);
        common::stop(0);
      },
      ExitedWithCode(writable ? 0 : common::exit_io_error),
      writable ? "" : "cannot open file: Permission denied, unit 7");
  EXPECT_EQ(read_file("fort.7").size(), writable ? 16u : 9u);
}

// An output the file system refuses is reported by that refusal, with the
// status of an open that fails, whatever is tried after it; and nothing is
// left behind.  A write-protected file is still read through a unit that
// is never written.
TEST_F(Units, AnOutputRefusedByItsPermissionsIsReportedAsRefused) {
  namespace fs = std::filesystem;
  if (!write_protection_binds())
    GTEST_SKIP() << "this process passes file permissions and cannot give "
                    "that up";
  fs::create_directory("closed");
  fs::permissions("closed", fs::perms::owner_read | fs::perms::owner_exec);
  write_file("protected", "protected\n");
  fs::permissions("protected", fs::perms::owner_read);
  const auto before = test_support::directory_snapshot();
  struct Case {
    const char* file;
    common::Status status;
    int exit_status;
    const char* diagnostic;
  };
  const Case cases[] = {
      {"closed/out", common::Status::unknown, common::exit_io_error,
       "cannot open file: Permission denied, unit 7, file closed/out"},
      {"protected", common::Status::replace, common::exit_io_error,
       "cannot open file: Permission denied, unit 7, file protected"},
      {"protected", common::Status::replace_on_close, common::exit_io_error,
       "cannot open file: Permission denied, unit 7, file protected"},
      {"closed/out", common::Status::replace_on_close, common::exit_io_error,
       "cannot create a new file beside it: Permission denied, unit 7, file "
       "closed/out"},
      // Connected read-only: the write is what fails.
      {"protected", common::Status::unknown, common::exit_read_only,
       "write to a read-only unit, unit 7, file protected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diagnostic);
    ::setenv("FORT7", c.file, 1);
    EXPECT_EXIT(
        {
          meet_file_permissions();
          common::open_unit(7, common::Form::text, {c.status});
          common::write_text_record(7, "output");
          common::stop(0);
        },
        ExitedWithCode(c.exit_status), c.diagnostic);
    EXPECT_EQ(test_support::directory_snapshot(), before);
  }
  ::setenv("FORT7", "protected", 1);
  EXPECT_EXIT(
      {
        meet_file_permissions();
        if (common::read_text_record(7) != "protected") std::abort();
        common::stop(0);
      },
      ExitedWithCode(0), "");
}

// A replacement for a file another unit holds is refused before it is
// begun, and so is a unit bound to a regular file the shell gave the
// process as standard input.
TEST_F(Units, AReplacementOrAStandardStreamIsOneFileToo) {
  write_file("deck", "TEFF 5770.\n");
  const auto before = test_support::directory_snapshot();
  ::setenv("FORT9", "deck", 1);
  ::setenv("FORT7", "./deck", 1);
  common::open_unit(9, common::Form::text, {common::Status::existing});
  EXPECT_EXIT(
      common::open_unit(7, common::Form::binary, {common::Status::replace_on_close}),
      ExitedWithCode(common::exit_unit_conflict), "already connected to unit 9");
  common::close_unit(9);
  EXPECT_EXIT(
      {
        ::dup2(::open("deck", O_RDONLY), 0);
        (void)common::read_text_record(5);
        common::write_text_record(7, "listing");
      },
      ExitedWithCode(common::exit_unit_conflict),
      "already connected to unit 5, unit 7, file ./deck");
  EXPECT_EQ(test_support::directory_snapshot(), before);

  // Two replacements of one file that does not exist yet.
  ::setenv("FORT9", "new.bin", 1);
  ::setenv("FORT7", "./new.bin", 1);
  EXPECT_EXIT(
      {
        common::open_unit(9, common::Form::binary, {common::Status::replace_on_close});
        common::open_unit(7, common::Form::binary, {common::Status::replace_on_close});
        common::stop(0);
      },
      ExitedWithCode(common::exit_unit_conflict),
      "already connected to unit 9, unit 7, file ./new.bin");
  EXPECT_EQ(test_support::directory_snapshot(), before);
}

// At the normal end every unit is written out before any replacement
// takes its file's place: one that cannot be written (here beyond the
// file-size limit) fails the run and leaves every file that the
// replacements were for as it was.
TEST_F(Units, ANormalEndReplacesEveryFileOrNone) {
  write_file("fort.2", "an earlier table\n");
  write_file("fort.3", "another earlier table\n");
  const auto before = test_support::directory_snapshot();
  EXPECT_EXIT(
      {
        limit_file_size(1000);
        for (int unit : {2, 3})
          common::open_unit(unit, common::Form::text, {common::Status::replace_on_close});
        common::write_text_record(2, "a new table");
        common::write_text_record(3, std::string(2000, 'x'));
        common::stop(0);
      },
      ExitedWithCode(common::exit_io_error),
      "^program: fatal: write failed: File too large, unit 3, file fort.3\n$");
  EXPECT_EQ(test_support::directory_snapshot(), before);
}

// A pipe without a reader and a file-size limit are failures of the write,
// reported with a status, not signals that kill the process unreported.
TEST_F(Units, WriteSignalsAreFailures) {
  EXPECT_EXIT(
      {
        int ends[2];
        if (::pipe(ends) != 0) std::abort();
        ::close(ends[0]);
        ::dup2(ends[1], 1);
        common::write_text_record(6, "listing");
        common::stop(0);
      },
      ExitedWithCode(common::exit_io_error), "Broken pipe, unit 6");
  EXPECT_EXIT(
      {
        limit_file_size(1000);  // the diagnostic's file must take it
        common::write_text_record(7, std::string(2000, 'x'));
        common::stop(0);
      },
      ExitedWithCode(common::exit_io_error), "File too large, unit 7");
}

// One failure, one line: a unit that fails again on the way out (a
// listing beyond the same file-size limit) adds nothing to the report of
// the first failure, a failure of the layer or a program's own stop, and
// the status is the first failure's.
TEST_F(Units, OneFailureGivesOneLine) {
  struct Case {
    int fails_first;  // 6, 7, or 0 for the program's own stop
    int status;
    const char* line;
  };
  const Case cases[] = {
      {7, common::exit_io_error,
       "^lumora: fatal: write failed: File too large, unit 7, file fort.7\n$"},
      {6, common::exit_io_error,
       "^lumora: fatal: write failed: File too large, unit 6, file listing\n$"},
      {0, common::exit_program_stop, "^lumora: stopped\n$"},
  };
  ::setenv("FORT6", "listing", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fails_first);
    EXPECT_EXIT(
        {
          common::set_program_name("lumora");
          limit_file_size(1000);
          common::write_text_record(6, std::string(2000, 'x'));
          common::write_binary(7, std::vector<char>(2000, 'x'));
          if (c.fails_first == 0) common::error_stop("stopped");
          common::flush_unit(c.fails_first);
          common::stop(0);
        },
        ExitedWithCode(c.status), c.line);
  }
}

TEST_F(Units, WriteToAReadOnlyUnitFails) {
  write_file("fort.11", "line\n");
  common::open_unit(11, common::Form::text, {common::Status::existing, false, true});
  EXPECT_EXIT(common::write_text_record(11, "x"), ExitedWithCode(common::exit_read_only),
              "read-only unit, unit 11");
}

TEST_F(Units, OneFileIsNeverConnectedToTwoUnits) {
  ::setenv("FORT7", "shared.bin", 1);
  ::setenv("FORT9", "./shared.bin", 1);
  common::write_binary(9, std::int32_t{1});
  EXPECT_EXIT(common::write_binary(7, std::int32_t{2}),
              ExitedWithCode(common::exit_unit_conflict),
              "already connected to unit 9, unit 7, file shared.bin");
}

TEST_F(Units, EnvironmentBindsDataUnitsAndTheListing) {
  ::setenv("FORT9", "synthesis.bin", 1);
  common::write_binary(9, std::int32_t{3});
  common::close_unit(9);
  EXPECT_TRUE(std::filesystem::exists("synthesis.bin"));
  EXPECT_FALSE(std::filesystem::exists("fort.9"));

  EXPECT_EXIT(
      {
        ::setenv("FORT6", "listing.txt", 1);
        common::write_text_record(6, "0LISTING");
        common::stop(0);
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(read_file("listing.txt"), "0LISTING\n");
}

TEST_F(Units, LeavingMainWithoutAStopStillFlushesEveryUnit) {
  EXPECT_EXIT(
      {
        common::write_binary(12, std::int32_t{1}, std::int32_t{2});
        std::exit(0);  // static destructors run, as after main returns
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(read_file("fort.12"),
            bytes_of({8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}));
}

TEST_F(Units, CloseWithDeletionRemovesTheFile) {
  common::write_binary(9, 1.0);
  common::close_unit_and_delete(9);
  EXPECT_FALSE(std::filesystem::exists("fort.9"));
}

TEST_F(Units, AFullDiskIsAFailureNotASilentLoss) {
  ::setenv("FORT7", "/dev/full", 1);
  EXPECT_EXIT(
      {
        common::write_binary(7, std::int32_t{1});
        common::stop(0);
      },
      ExitedWithCode(common::exit_io_error), "write failed: No space left on device");
}

// A write that fails is reported once: what the unit still holds is not
// tried again, and reported again, on the way out.
TEST_F(Units, AFailedWriteIsReportedOnce) {
  ::setenv("FORT7", "/dev/full", 1);
  EXPECT_EXIT(
      {
        common::set_program_name("orvik");
        common::write_text_record(7, "listing");
        common::flush_unit(7);
      },
      ExitedWithCode(common::exit_io_error),
      "^orvik: fatal: write failed: No space left on device, unit 7, file "
      "/dev/full\n$");
}

// A device such as /dev/null holds nothing that two units could spoil:
// several outputs may be sent there, while a regular file still takes one.
TEST_F(Units, SeveralUnitsMayWriteToADevice) {
  ::setenv("FORT3", "/dev/null", 1);
  ::setenv("FORT4", "/dev/null", 1);
  for (int unit : {3, 4}) {
    common::open_unit(unit, common::Form::text, {common::Status::replace});
    common::write_text_record(unit, "table");
  }
  common::close_unit(3);
  common::close_unit(4);
  ::setenv("FORT4", "fort.3", 1);
  ::unsetenv("FORT3");
  common::open_unit(3, common::Form::text);
  EXPECT_EXIT(common::open_unit(4, common::Form::text),
              ExitedWithCode(common::exit_unit_conflict),
              "already connected to unit 3");
  ::unsetenv("FORT4");
}

TEST_F(Units, ErrorStopNamesTheProgramAndExitsNonZero) {
  EXPECT_EXIT(
      {
        common::set_program_name("dravon");
        common::error_stop("bad control line");
      },
      ExitedWithCode(common::exit_program_stop), "^dravon: bad control line\n$");
}

}  // namespace
