// The spectrum file, the line printout and the listing are the same bytes
// whether the points are solved one at a time on one thread or in blocks
// on several: a point's result depends on nothing but the point, and the
// outputs are written in the order of the points.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

// 40 lines across the range, a few out of order, some strong enough to
// scatter, Gaussian and Voigt profiles.
std::string many_lines(double first, double step) {
  std::string r;
  for (int k = 0; k < 40; ++k) {
    const double w = first + step * (k % 7 == 3 ? 39 - k : k);
    char line[128];
    if (k % 3 == 0)
      std::snprintf(line, sizeof line, "line %.5f %g voigt 0.004 0.05\n", w, 0.5 + 7.0 * (k % 5));
    else
      std::snprintf(line, sizeof line, "line %.5f %g gauss 0.003\n", w, 0.2 + 30.0 * (k % 4));
    r += line;
  }
  return r;
}

struct RunCase {
  const char* name;
  std::string recipe;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// 499.6 .. 500.6 nm at R = 100000: 200 grid points, not a multiple of the
// block, across the absorption edge at 500.1 nm.
const std::string common_part =
    "run 499.6 500.6 100000\n"
    "linout -250\n"
    "edges 300 400 500.1 600\n"
    "depths log 1e-5 100 40\n"
    "absorption 0.5 500 3 1 0.6\n";

const RunCase cases[] = {
    // Continuous and line scattering, surface flux.
    {"flux_with_scattering",
     "card 0.05 0.0 1.2\n" + common_part + "scattering 0.3 500 -4 1 0.2\n"
         "deck flux\ndeck-scattering on\n" + many_lines(499.62, 0.0245)},
    // Intensities: the continuum without scattering (the intensities on the
    // model's depths), the lines with it.
    {"intensities_continuum_absorbing",
     "card 0.5 0.5 1.05\n" + common_part + "scattering 0.1 500 -4\n"
         "deck intensity 1.0 0.5 0.1\ndeck-scattering off\n" + many_lines(499.65, 0.024)},
    // Twelve directions: the line centres become fluxes.
    {"twelve_directions",
     "card 0.02 0.0 1.2\n" + common_part + "scattering 0.2 500 -4 1 0.2\n"
         "deck intensity 1.0 0.95 0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.15 0.1\n"
         "deck-scattering on\n" + many_lines(499.61, 0.0246)},
};

struct Outputs {
  std::string spectrum, printout, listing;
};

Outputs run_with(const std::string& threads, const std::string& block) {
  fs::copy_file("fort.9.kept", "fort.9", fs::copy_options::overwrite_existing);
  const ProgramRun run =
      run_lumora(deck(), {"LUMORA_THREADS=" + threads, "LUMORA_BLOCK=" + block});
  EXPECT_EQ(run.status, 0) << threads << " threads, blocks of " << block << ": " << run.err;
  EXPECT_FALSE(fs::exists("fort.9"));
  return {read_file("fort.7"), read_file("fort.16"), run.out};
}

class ThreadsAndBlocks : public testing::TestWithParam<RunCase> {};

TEST_P(ThreadsAndBlocks, GiveTheBytesOfOnePointAtATimeOnOneThread) {
  test_support::ScratchDir dir;
  make_fixtures(GetParam().recipe);
  fs::copy_file("fort.9", "fort.9.kept");

  const Outputs one = run_with("1", "1");
  const std::vector<std::string> records = read_records("fort.7");
  ASSERT_FALSE(records.empty());
  const std::int32_t points = get<std::int32_t>(records[0], 624);
  EXPECT_EQ(points, 200);
  EXPECT_NE(points % 16, 0);
  EXPECT_NE(one.printout, "");

  struct Setting {
    const char* threads;
    const char* block;
  };
  // Two threads with blocks of one point read, solve and write the grid
  // and the lines in several batches each.
  for (const Setting s :
       {Setting{"3", "16"}, Setting{"2", "5"}, Setting{"1", "16"}, Setting{"2", "1"}}) {
    const Outputs many = run_with(s.threads, s.block);
    EXPECT_TRUE(many.spectrum == one.spectrum) << s.threads << " threads, blocks of " << s.block;
    EXPECT_TRUE(many.printout == one.printout) << s.threads << " threads, blocks of " << s.block;
    EXPECT_EQ(many.listing, one.listing) << s.threads << " threads, blocks of " << s.block;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadsAndBlocks, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<RunCase>& info) {
                           return std::string(info.param.name);
                         });

// The stack limit (ulimit -s) of the programs started while it lives.
class StackLimit {
 public:
  explicit StackLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_STACK, &saved_);
    rlimit lowered = saved_;
    if (lowered.rlim_max == RLIM_INFINITY || bytes <= lowered.rlim_max) lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_STACK, &lowered);
  }
  ~StackLimit() { ::setrlimit(RLIMIT_STACK, &saved_); }
  StackLimit(const StackLimit&) = delete;
  StackLimit& operator=(const StackLimit&) = delete;

 private:
  rlimit saved_{};
};

// A stack limit under which the main thread alone runs: the helper threads
// solve the same blocks and each holds its own copy of the thread-local
// working storage, so they run under it too, with the same bytes.
TEST(ThreadsUnderASmallStackLimit, RunWhereOneThreadRuns) {
  test_support::ScratchDir dir;
  make_fixtures(cases[0].recipe);
  fs::copy_file("fort.9", "fort.9.kept");
  const StackLimit limit(384 * 1024);
  const Outputs one = run_with("1", "16");
  const Outputs many = run_with("4", "16");
  EXPECT_TRUE(many.spectrum == one.spectrum);
  EXPECT_TRUE(many.printout == one.printout);
  EXPECT_EQ(many.listing, one.listing);
}

}  // namespace
}  // namespace lumora_test
