// Line opacity from opacity-distribution files: the bilinear interpolation
// in log T and log Ne against tables whose values are linear there, the
// record walk along the file, the sub-step weights, and every refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "common/units.h"
#include "opacity_model.h"
#include "support/library_state.h"
#include "support/odf_writer.h"
#include "support/scratch_dir.h"
#include "varnel7v/opacity/kapp.h"
#include "varnel7v/opacity/linop.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace {

using namespace varnel7v;
using ::testing::ExitedWithCode;
using test_support::write_odf;

// ln T of the model as the library forms log10 T from it, so that a node
// temperature lands on its node.
constexpr double ln10 = constants::ln10;

class Linop : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("FORT9");
    test_support::reset_library_state();
  }
  void TearDown() override {
    if (common::unit_connected(odf_unit)) common::close_unit(odf_unit);
  }

  // A model of depths at the given log10 T and log10 Ne.
  static void set_model(const std::vector<double>& log_t,
                        const std::vector<double>& log_ne, int itemp) {
    rhox.nrhox = static_cast<int>(log_t.size());
    for (std::size_t j = 0; j < log_t.size(); ++j) {
      temp.tlog[j] = log_t[j] * ln10;
      state.xne[j] = std::pow(10.0, log_ne[j]);
    }
    temp.itemp = itemp;
  }

  static void set_wavelength(double nm) { freq.freq = 2.99792458e17 / nm; }

  // Step n at the current model and wavelength.
  static double step(int n, int j = 0) {
    std::int32_t nsteps = 0;
    double stepwt = 0.0;
    linop(n, nsteps, stepwt);
    EXPECT_EQ(nsteps, 10);
    return ops.alines[j];
  }

  test_support::ScratchDir dir_;
};

// Values linear in log T and log Ne, different per sub-step: the bilinear
// interpolation reproduces them, inside the grid and beyond it on every side.
TEST_F(Linop, LinearTablesComeOutExactlyAlsoWhenExtrapolated) {
  auto plane = [](int n, double lt, double lne) {
    return -3.0 + 0.1 * n + 1.7 * (lt - 4.0) - 0.45 * (lne - 13.0);
  };
  write_odf("fort.9", {500.0, 600.0}, [&](int, int ine, int it, int n) {
    return plane(n, odf_log_t[it - 1], odf_log_ne[ine - 1]);
  });
  std::vector<double> lt, lne;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> t_range(3.2, 5.4), ne_range(7.5, 18.5);
  for (int j = 0; j < 60; ++j) {
    lt.push_back(t_range(rng));
    lne.push_back(ne_range(rng));
  }
  // Corners and edges beyond the grid: colder, hotter, thinner, denser.
  lt.insert(lt.end(), {3.3, 5.3, 3.3, 5.3, 4.27, 3.48, 5.0});
  lne.insert(lne.end(), {8.0, 8.0, 18.0, 18.0, 12.5, 9.0, 17.0});
  set_model(lt, lne, 1);
  set_wavelength(550.0);
  for (int n = 1; n <= 10; ++n) {
    step(n);
    for (std::size_t j = 0; j < lt.size(); ++j) {
      const double want = std::pow(10.0, plane(n, lt[j], lne[j]));
      EXPECT_NEAR(ops.alines[j] / want, 1.0, 2e-13)
          << "step " << n << " log T " << lt[j] << " log Ne " << lne[j];
    }
  }
}

// At a node the table's own value comes back, whatever the table holds.
TEST_F(Linop, NodeValuesOfRandomTables) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> value(-12.0, 4.0);
  std::vector<double> table(9 * 29 * 10);
  for (double& v : table) v = value(rng);
  auto at = [&](int ine, int it, int n) {
    return table[(ine - 1) + 9 * (it - 1) + 261 * (n - 1)];
  };
  write_odf("fort.9", {500.0, 600.0},
            [&](int, int ine, int it, int n) { return at(ine, it, n); });
  std::vector<double> lt, lne;
  std::vector<std::pair<int, int>> nodes;
  for (int it = 1; it <= 29; it += 4)
    for (int ine = 1; ine <= 9; ine += 2) {
      lt.push_back(odf_log_t[it - 1]);
      lne.push_back(odf_log_ne[ine - 1]);
      nodes.push_back({ine, it});
    }
  set_model(lt, lne, 1);
  set_wavelength(501.0);
  for (int n : {1, 4, 10}) {
    step(n);
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const auto [ine, it] = nodes[j];
      EXPECT_NEAR(std::log10(ops.alines[j]), at(ine, it, n), 1e-12)
          << "node it " << it << " ine " << ine << " step " << n;
    }
  }
}

// Which record each wavelength uses: the walk goes forward until a record
// ends beyond the wavelength; an end equal to the wavelength moves on; a
// shorter wavelength keeps the current record; a new model rewinds.
TEST_F(Linop, RecordWalk) {
  // Record r holds log10 opacity r + n / 100 everywhere.
  write_odf("fort.9", {100.0, 200.0, 300.0, 400.0, 500.0},
            [](int r, int, int, int n) { return r + n / 100.0; });
  struct Visit {
    int itemp;
    double nm;
    int record;
  };
  const Visit visits[] = {
      {1, 150.0, 0}, {1, 199.999, 0}, {1, 200.0, 1}, {1, 450.0, 3},
      {1, 120.0, 3},  // below the current record: no message, record kept
      {1, 499.9, 3},  {3, 120.0, 0},  // a new model rewinds
      {3, 99.0, 0},   // below the first interval, after a read: kept
      {3, 300.0, 2},  {6, 350.0, 2},
  };
  set_model({4.0}, {13.0}, 1);
  for (const Visit& v : visits) {
    temp.itemp = v.itemp;
    set_wavelength(v.nm);
    for (int n : {1, 7}) {
      EXPECT_NEAR(std::log10(step(n)), v.record + n / 100.0, 1e-12)
          << "itemp " << v.itemp << " at " << v.nm << " nm, step " << n;
    }
  }
}

// The kept weights start empty: a first call with itemp 0 places the depths
// in the table and reads the file from its first record.
TEST_F(Linop, FirstCallWithItempZeroPlacesTheModel) {
  write_odf("fort.9", {100.0, 200.0, 300.0},
            [](int r, int ine, int it, int) { return -r - 0.1 * ine - 0.01 * it; });
  set_model({3.48, 4.0}, {17.0, 12.0}, 0);
  set_wavelength(250.0);
  EXPECT_NEAR(std::log10(step(2, 0)), -1.0 - 0.1 - 0.01, 1e-12);
  EXPECT_NEAR(std::log10(ops.alines[1]), -1.0 - 0.6 - 0.14, 1e-12);
}

TEST_F(Linop, StepWeightsAreTheBinary32Fractions) {
  write_odf("fort.9", {100.0, 200.0}, [](int, int, int, int) { return 0.0; });
  set_model({4.0}, {13.0}, 1);
  set_wavelength(150.0);
  const double fractions[10] = {1.0 / 60, 1.0 / 30, 1.0 / 20, 0.1, 0.1,
                                0.1,      0.1,      1.0 / 6,  1.0 / 6, 1.0 / 6};
  double sum = 0.0;
  for (int n = 1; n <= 10; ++n) {
    std::int32_t nsteps = 0;
    double stepwt = -1.0;
    linop(n, nsteps, stepwt);
    EXPECT_EQ(nsteps, 10);
    EXPECT_EQ(stepwt, static_cast<double>(static_cast<float>(fractions[n - 1])))
        << "step " << n;
    sum += stepwt;
  }
  EXPECT_EQ(sum, 1.000000024214387);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  linop(1, nsteps, stepwt);
  EXPECT_EQ(stepwt, 0.01666666753590107);
}

// The file is opened as an existing file, read-only: a missing one is
// reported as missing and not created.
TEST_F(Linop, MissingFileIsReportedAndNotCreated) {
  set_model({4.0}, {13.0}, 1);
  set_wavelength(150.0);
  EXPECT_EXIT(step(1), ExitedWithCode(common::exit_file_missing),
              "unit 9.*fort\\.9");
  EXPECT_FALSE(std::filesystem::exists("fort.9"));
}

TEST_F(Linop, ReadOnlyFileIsRead) {
  write_odf("fort.9", {100.0, 200.0}, [](int, int, int, int) { return -2.0; });
  std::filesystem::permissions("fort.9", std::filesystem::perms::owner_read);
  set_model({4.0}, {13.0}, 1);
  set_wavelength(150.0);
  EXPECT_NEAR(step(1), 0.01, 1e-15);
}

// Every refusal and failure: the system's stops exit with 1 after a message
// on the listing, the unit layer's failures with their own status naming
// unit 9 and its file.
TEST_F(Linop, Refusals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double nm;
    int step;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"negative wavelength after a rewind", -150.0, 1, common::exit_program_stop,
       "no opacity-distribution record for wavelength -150 nm \\(unit 9, file fort\\.9\\)"},
      {"NaN wavelength after a rewind", nan, 1, common::exit_program_stop,
       "no opacity-distribution record for wavelength nan"},
      {"step 0", 150.0, 0, common::exit_program_stop, "step 0 outside 1..10"},
      {"step 11", 150.0, 11, common::exit_program_stop, "step 11 outside 1..10"},
      {"past the last record", 250.0, 1, common::exit_end_of_file, "unit 9.*fort\\.9"},
  };
  write_odf("fort.9", {100.0, 200.0}, [](int, int, int, int) { return 0.0; });
  set_model({4.0}, {13.0}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_wavelength(c.nm);
    if (std::isnan(c.nm)) freq.freq = nan;
    EXPECT_EXIT(step(c.step), ExitedWithCode(c.status), c.message);
  }
}

// A NaN frequency after a record has been read does not reuse it silently.
TEST_F(Linop, NanWavelengthLaterStops) {
  write_odf("fort.9", {100.0, 200.0}, [](int, int, int, int) { return 0.0; });
  set_model({4.0}, {13.0}, 1);
  set_wavelength(150.0);
  step(1);
  freq.freq = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EXIT(step(2), ExitedWithCode(common::exit_program_stop),
              "wavelength nan");
}

// Damaged files: a record shorter than 20896 bytes, and framing whose two
// counts disagree.
TEST_F(Linop, ShortAndDamagedRecords) {
  set_model({4.0}, {13.0}, 1);
  set_wavelength(150.0);
  {
    std::ofstream out("fort.9", std::ios::binary);
    test_support::write_framed(out, std::vector<unsigned char>(20888, 0));
  }
  EXPECT_EXIT(step(1), ExitedWithCode(common::exit_short_record), "unit 9");
  {
    std::ofstream out("fort.9", std::ios::binary);
    auto payload = test_support::odf_payload(
        100.0, 200.0, 0, [](int, int, int, int) { return 0.0; });
    const std::int32_t head = static_cast<std::int32_t>(payload.size());
    const std::int32_t tail = head - 8;
    out.write(reinterpret_cast<const char*>(&head), 4);
    out.write(reinterpret_cast<const char*>(payload.data()), head);
    out.write(reinterpret_cast<const char*>(&tail), 4);
  }
  EXPECT_EXIT(step(1), ExitedWithCode(common::exit_bad_record), "unit 9");
}

// Through the opacity driver: an ordinary call with LINES on takes step 1
// of the distribution, a continuum call none, and a further step only the
// line totals of its step.
TEST_F(Linop, DriverTakesTheStepsOfTheDistribution) {
  write_odf("fort.9", {400.0, 800.0},
            [](int, int, int, int n) { return -1.0 - 0.2 * n; });
  opacity_test::set_model(6);
  if_.ifop.fill(0);
  if_.ifop[op_electron] = 1;
  if_.ifop[op_lines] = 1;
  set_frequency_point(2.99792458e17 / 500.0);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);
  EXPECT_EQ(nsteps, 10);
  EXPECT_EQ(stepwt, 0.01666666753590107);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_NEAR(optot.aline[j], std::pow(10.0, -1.2), 1e-14) << j;
    EXPECT_NEAR(optot.sline[j] / freq.bnu[j], 1.0, 1e-15) << j;
  }
  kapp(0, nsteps, stepwt);
  EXPECT_EQ(nsteps, 1);
  EXPECT_EQ(stepwt, 1.0);
  EXPECT_EQ(optot.aline[0], 0.0);
  const auto sigmac = optot.sigmac;
  kapp(4, nsteps, stepwt);
  EXPECT_EQ(nsteps, 10);
  EXPECT_EQ(stepwt, 0.10000000149011612);
  EXPECT_EQ(optot.sigmac, sigmac);
  for (int j = 0; j < rhox.nrhox; ++j)
    EXPECT_NEAR(optot.aline[j], std::pow(10.0, -1.8), 1e-14) << j;
}

// The five empty sources switched on leave every total as it was.
TEST_F(Linop, EmptySourcesAddNothing) {
  opacity_test::set_model(6);
  if_.ifop.fill(0);
  for (int k : {op_h1, op_hminus, op_hray, op_electron}) if_.ifop[k] = 1;
  set_frequency_point(1.2e15);
  std::int32_t nsteps = 0;
  double stepwt = 0.0;
  kapp(1, nsteps, stepwt);
  const OptotRecord without = optot;
  for (int k : {op_linescat, op_xlines, op_xlscat, op_xcont, op_xscat}) if_.ifop[k] = 1;
  kapp(1, nsteps, stepwt);
  EXPECT_EQ(nsteps, 1);
  EXPECT_EQ(stepwt, 1.0);
  EXPECT_EQ(optot.acont, without.acont);
  EXPECT_EQ(optot.scont, without.scont);
  EXPECT_EQ(optot.aline, without.aline);
  EXPECT_EQ(optot.sline, without.sline);
  EXPECT_EQ(optot.sigmac, without.sigmac);
  EXPECT_EQ(optot.sigmal, without.sigmal);
}

}  // namespace
