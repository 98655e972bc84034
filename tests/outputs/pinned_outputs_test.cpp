// The outputs of the demo batch run and of the model-iteration example,
// byte for byte against the files committed under tests/outputs/expected.
// Any change of a result, however small, fails here; when the change is
// meant, scripts/update-pinned-outputs.sh rewrites the expected files and
// the commit says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::ScratchDir;

const fs::path expected_root = fs::path(SOURCE_DIR) / "tests/outputs/expected";

bool is_text(const std::string& bytes) {
  return bytes.find('\0') == std::string::npos;
}

// Line `n` (1-based) of a text, without its line feed.
std::string line_of(const std::string& text, std::size_t n) {
  std::istringstream in(text);
  std::string line;
  for (std::size_t i = 0; i < n && std::getline(in, line); ++i) {
  }
  return line;
}

// The framed record that holds byte `offset` of a binary file (1-based),
// or 0 where the framing does not lead there.
std::size_t record_at(const std::string& bytes, std::size_t offset) {
  std::size_t at = 0;
  for (std::size_t record = 1; at + 4 <= bytes.size(); ++record) {
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data() + at, 4);
    if (count < 0) return 0;
    const std::size_t end = at + 8 + static_cast<std::size_t>(count);
    if (offset < end) return record;
    at = end;
  }
  return 0;
}

// Where two versions of a file first differ, in words a reader can follow
// to the result that changed.
std::string first_difference(const std::string& expected,
                             const std::string& actual) {
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(),
                                    actual.begin(), actual.end());
  const std::size_t offset = static_cast<std::size_t>(e - expected.begin());
  std::ostringstream out;
  if (is_text(expected) && is_text(actual)) {
    const std::size_t line =
        1 + static_cast<std::size_t>(
                std::count(expected.begin(), e, '\n'));
    out << "first difference in line " << line << "\n  expected: \""
        << line_of(expected, line) << "\"\n  actual:   \""
        << line_of(actual, line) << "\"";
  } else {
    out << "first difference at byte " << offset;
    if (const std::size_t record = record_at(expected, offset); record != 0) {
      out << " (record " << record << ")";
    }
  }
  out << "; sizes " << expected.size() << " expected, " << actual.size()
      << " actual";
  return out.str();
}

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// Every file of the example's expected directory equals the file the run
// wrote, and the run wrote no other file.
void expect_pinned(const fs::path& run_dir, const std::string& example) {
  const fs::path expected_dir = expected_root / example;
  const fs::path actual_dir = run_dir / example;
  ASSERT_TRUE(fs::is_directory(expected_dir)) << expected_dir;
  const auto expected_files = files_in(expected_dir);
  EXPECT_EQ(files_in(actual_dir), expected_files) << example;
  for (const std::string& name : expected_files) {
    const std::string expected = read_file(expected_dir / name);
    const std::string actual = read_file(actual_dir / name);
    EXPECT_TRUE(expected == actual)
        << example << "/" << name << ": "
        << first_difference(expected, actual);
  }
}

class PinnedOutputs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    const std::string command = std::string(SOURCE_DIR) +
                                "/tests/outputs/run-examples.sh " +
                                PROGRAM_DIR + " . > run-examples.log 2>&1";
    status_ = std::system(command.c_str());
    run_dir_ = fs::current_path();
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(status_, 0) << read_file(run_dir_ / "run-examples.log");
  }

  static ScratchDir* scratch_;
  static int status_;
  static fs::path run_dir_;
};

ScratchDir* PinnedOutputs::scratch_ = nullptr;
int PinnedOutputs::status_ = -1;
fs::path PinnedOutputs::run_dir_;

// Set-up, both line readers, the spectrum and the export: line files and
// tape 93, spectrum file, line printout, the four listings and the three
// tables.
TEST_F(PinnedOutputs, DemoBatchRun) { expect_pinned(run_dir_, "demo"); }

// The solar model from its starting temperature law (READ STARTING): the
// listing and the punched deck.
TEST_F(PinnedOutputs, SunIterationExample) {
  expect_pinned(run_dir_, "sun-iteration");
}

}  // namespace
