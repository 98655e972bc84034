// Without line opacity the solution with lines is the continuum solution:
// the same opacities and source functions go into the same solver, so the
// two values agree bit for bit at every grid point and at every line
// centre, whatever the continuum, its scattering or the directions.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

struct ZeroCase {
  const char* name;
  const char* surface;
};

void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class ZeroLineOpacity : public testing::TestWithParam<ZeroCase> {};

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_P(ZeroLineOpacity, WithLinesEqualsContinuumBitForBit) {
  test_support::ScratchDir dir;
  // A grid across an absorption edge, continuous absorption and scattering
  // that vary in wavelength and depth, line scattering switched on, and
  // lines of zero strength, one of them out of order.
  make_fixtures(std::string(
                    "card 0.3 0.0 1.2\n"
                    "run 499.9 500.6 20000\n"
                    "linout 30\n"
                    "edges 300 400 500.2 600 800\n"
                    "depths log 1e-5 100 30\n"
                    "absorption 0.5 500 3 1 0.6\n"
                    "scattering 0.2 500 -4 1 0.2\n"
                    "line 500.1 0 gauss 0.01\n"
                    "line 500.45 0 voigt 0.01 0.1\n"
                    "line 499.95 0 gauss 0.01\n"
                    "deck-scattering on\n") +
                GetParam().surface + "\n");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> rec = read_records("fort.7");
  const std::int32_t numnu = get<std::int32_t>(rec[0], 624);
  const std::int32_t nmu = get<std::int32_t>(rec[0], 632);
  ASSERT_GT(numnu, 10);
  ASSERT_EQ(rec.size(), 1u + numnu + 1u + 3u);
  for (std::int32_t nu = 1; nu <= numnu; ++nu)
    for (std::int32_t m = 0; m < nmu; ++m) {
      const double l = get<double>(rec[nu], 8 * m);
      const double c = get<double>(rec[nu], 8 * (nmu + m));
      EXPECT_GT(c, 0.0);
      EXPECT_TRUE(same_bits(l, c)) << "point " << nu << " direction " << m + 1
                                   << ": " << l << " against " << c;
    }
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string& line = rec[numnu + 2 + k];
    const double center = get<double>(line, center_offset);
    const double concen = get<double>(line, concen_offset);
    EXPECT_GT(concen, 0.0);
    EXPECT_TRUE(same_bits(center, concen)) << "line " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroLineOpacity,
    testing::Values(ZeroCase{"flux", "deck flux"},
                    ZeroCase{"intensities", "deck intensity 1.0 0.5 0.1"}),
    [](const testing::TestParamInfo<ZeroCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace lumora_test
