// A source function linear in optical depth, S = A + B tau, has an exact
// emergent spectrum: the flux H = A/4 + B/6 and the intensity
// I(mu) = A + B mu.  With line opacity a constant eta times the continuous
// absorption, and the same source function for both, the optical depth
// scale stretches by 1 + eta, so B becomes B / (1 + eta) on it.  The
// fixtures make the Planck function at the first grid point exactly
// A + B tau_continuum by the choice of the temperatures, put one line
// there with that ratio eta at every depth, and take no scattering.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

constexpr double A = 1.0e-5;
constexpr double B = 1.0e-5;
constexpr double wlbeg = 500.0;
constexpr double resolu = 100000.0;

struct AnalyticCase {
  const char* name;
  double eta;
  std::vector<double> mu;  // empty: surface flux
  bool deck_scattering;
};

void PrintTo(const AnalyticCase& c, std::ostream* os) { *os << c.name; }

double flux(double eta) { return A / 4.0 + B / 6.0 / (1.0 + eta); }
double intensity(double eta, double mu) { return A + B * mu / (1.0 + eta); }

std::string recipe(const AnalyticCase& c, double wave0) {
  char line[160];
  std::snprintf(line, sizeof line, "line %.17g %.17g gauss 0.001\n", wave0, c.eta);
  std::string r =
      "card 0.0 0.5 1.1\n"
      "run 500.0 500.01 100000\n"
      "edges 400 450 520 600\n"
      "depths log 1e-8 40 40\n"
      "absorption 1.0\n"
      "temperature linear 1e-5 1e-5\n";
  r += line;
  r += std::string("deck-scattering ") + (c.deck_scattering ? "on\n" : "off\n");
  if (c.mu.empty()) {
    r += "deck flux\n";
  } else {
    r += "deck intensity";
    for (double m : c.mu) r += " " + std::to_string(m);
    r += "\n";
  }
  return r;
}

class Analytic : public testing::TestWithParam<AnalyticCase> {};

TEST_P(Analytic, LinearSourceGivesTheExactSpectrumAndLineCentre) {
  const AnalyticCase& c = GetParam();
  test_support::ScratchDir dir;
  const double wave0 = first_grid_point(wlbeg, resolu);
  make_fixtures(recipe(c, wave0));
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> rec = read_records("fort.7");
  ASSERT_EQ(rec.size(), 1u + 2u + 1u + 1u);
  EXPECT_DOUBLE_EQ(get<double>(rec[0], 608), wave0);
  const std::size_t nmu = c.mu.empty() ? 1 : c.mu.size();
  const std::string& point1 = rec[1];
  ASSERT_EQ(point1.size(), 16 * nmu);
  constexpr double tolerance = 1e-6;  // the solver iterates in binary32
  for (std::size_t m = 0; m < nmu; ++m) {
    const double with_lines = get<double>(point1, 8 * m);
    const double continuum = get<double>(point1, 8 * (nmu + m));
    const double expect_l = c.mu.empty() ? flux(c.eta) : intensity(c.eta, c.mu[m]);
    const double expect_c = c.mu.empty() ? flux(0.0) : intensity(0.0, c.mu[m]);
    EXPECT_NEAR(with_lines / expect_l, 1.0, tolerance) << "direction " << m + 1;
    EXPECT_NEAR(continuum / expect_c, 1.0, tolerance) << "direction " << m + 1;
  }

  // Line centre: the first direction, or the flux when more than ten
  // directions were used.
  const bool as_flux = c.mu.empty() || c.mu.size() > 10;
  const std::string& line = rec[4];
  const double center = get<double>(line, center_offset);
  const double concen = get<double>(line, concen_offset);
  EXPECT_NEAR(center / (as_flux ? flux(c.eta) : intensity(c.eta, c.mu[0])), 1.0,
              tolerance);
  EXPECT_NEAR(concen / (as_flux ? flux(0.0) : intensity(0.0, c.mu[0])), 1.0,
              tolerance);
}

const std::vector<double> twelve = {1.0, 0.95, 0.9, 0.8, 0.7, 0.6,
                                    0.5, 0.4,  0.3, 0.2, 0.15, 0.1};

INSTANTIATE_TEST_SUITE_P(
    Cases, Analytic,
    testing::Values(AnalyticCase{"flux_eta1_scattering", 1.0, {}, true},
                    AnalyticCase{"flux_eta4", 4.0, {}, false},
                    AnalyticCase{"intensity_eta05", 0.5, {1.0, 0.6, 0.25}, false},
                    AnalyticCase{"intensity_eta2_scattering", 2.0, {1.0, 0.6, 0.25}, true},
                    AnalyticCase{"twelve_directions_centre_as_flux", 1.0, twelve, true}),
    [](const testing::TestParamInfo<AnalyticCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace lumora_test
