// The unit-file layer: binding, record framing, positioning and failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

TEST_F(Units, ErrorStopNamesTheProgramAndExitsNonZero) {
  EXPECT_EXIT(
      {
        common::set_program_name("dravon");
        common::error_stop("bad control line");
      },
      ExitedWithCode(common::exit_program_stop), "^dravon: bad control line\n$");
}

}  // namespace
