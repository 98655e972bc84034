// How the line opacity enters the transfer: the scattering fraction
// exp(-rhox / rhoxj), cut to 0 where rhox / rhoxj reaches 100; line opacity
// treated wholly as scattering acting exactly like continuous scattering of
// the same size; and the departure-coefficient factor bfudge of the line
// source function, checked against an exact spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The column masses and temperatures of the READ DECK cards of a deck.
struct DeckDepths {
  std::vector<double> rhox, t;
};

DeckDepths deck_depths(const std::string& deck) {
  DeckDepths d;
  const std::vector<std::string> cards = lines_of(deck);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    int n = 0;
    if (std::sscanf(cards[i].c_str(), "READ DECK %d", &n) != 1) continue;
    for (int j = 1; j <= n && i + j < cards.size(); ++j) {
      std::istringstream words(cards[i + j]);
      double rhox = 0.0, t = 0.0;
      words >> rhox >> t;
      d.rhox.push_back(rhox);
      d.t.push_back(t);
    }
    break;
  }
  return d;
}

// The values of a dump by `w`: the label line, then its continuation lines.
std::vector<std::string> dump_fields(const std::string& listing,
                                     const std::string& label, int n) {
  const std::vector<std::string> lines = lines_of(listing);
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("0" + label, 0) != 0) continue;
    for (std::size_t k = i; k < lines.size() && int(fields.size()) < n; ++k)
      for (std::size_t at = 7; at + 12 <= lines[k].size() && int(fields.size()) < n; at += 12)
        fields.push_back(lines[k].substr(at, 12));
    break;
  }
  return fields;
}

// rhoxj = 0.5 on depths from 1e-5 to 100 g/cm2: the deepest depth has
// rhox / rhoxj = 200, where the exponential (1.4e-87) gives way to 0; the
// one above it (ratio 86) keeps its exponential.
TEST(ScatteringFraction, IsTheExponentialUpToTheCut) {
  test_support::ScratchDir dir;
  make_fixtures(
      "card 0.5 0.0 1.2\nrun 500.0 500.02 20000\nedges 300 600\n"
      "depths log 1e-5 100 20\nabsorption 0.5\ndeck flux\n");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const DeckDepths d = deck_depths(deck());
  ASSERT_EQ(d.rhox.size(), 20u);
  const std::vector<std::string> fscat = dump_fields(run.out, "FSCAT ", 20);
  ASSERT_EQ(fscat.size(), 20u) << run.out;
  for (std::size_t j = 0; j + 1 < 20; ++j) {
    const double expect = std::exp(-d.rhox[j] / 0.5);
    EXPECT_NEAR(std::stod(fscat[j]) / expect, 1.0, 1e-4) << "depth " << j + 1;
  }
  EXPECT_EQ(fscat[19], "  0.0000E+00");
}

// Two grid points from 500 nm, a constant continuous absorption 1 and a
// model deep enough for the whole fixed optical-depth grid.
std::string two_points(const std::string& extra) {
  return "run 500.0 500.01 100000\n"
         "edges 400 450 520 600\n"
         "depths log 1e-8 40 40\n"
         "absorption 1.0\n"
         "deck flux\n" + extra;
}

std::string line_at(double wave, double eta) {
  char line[160];
  std::snprintf(line, sizeof line, "line %.17g %.17g gauss 0.001\n", wave, eta);
  return line;
}

// With line scattering alone (rhoxj so large that the fraction is 1 at
// every depth) a line of twice the continuous absorption gives the same
// values at the first grid point and at its centre as a continuum that
// scatters twice its absorption: the same opacities and source functions
// reach the solver.
TEST(LineScattering, ActsLikeContinuousScattering) {
  const double wave0 = first_grid_point(500.0, 100000.0);
  double reference = 0.0;
  {
    test_support::ScratchDir dir;
    make_fixtures(two_points("card 0.0 0.5 1.1\nscattering 2.0\ndeck-scattering on\n"));
    const ProgramRun run = run_lumora(deck());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rec = read_records("fort.7");
    ASSERT_EQ(rec.size(), 1u + 2u + 1u);
    reference = get<double>(rec[1], 8);  // continuum flux at point 1
  }
  test_support::ScratchDir dir;
  make_fixtures(two_points("card 0.0 0.5 1.1\n" + line_at(wave0, 2.0) +
                           "deck-scattering on\n"));
  write_file("fort.25", " 1.000E+30       0.5       1.1\n");
  const ProgramRun run = run_lumora(deck());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rec = read_records("fort.7");
  ASSERT_EQ(rec.size(), 1u + 2u + 1u + 1u);
  const double with_lines = get<double>(rec[1], 0);
  const double center = get<double>(rec[4], center_offset);
  // Scattering lowers the flux well below that of pure absorption, so the
  // comparison is not an empty one.
  ASSERT_LT(reference, 0.99 * get<double>(rec[1], 8));
  EXPECT_NEAR(with_lines / reference, 1.0, 1e-9);
  EXPECT_NEAR(center / reference, 1.0, 1e-9);
}

// Departure coefficients chosen so that bfudge = bhyd(j,1)^ph1 (ph1 = 2)
// makes the line source function k = 0.5 times the Planck function at the
// first grid point: bnu stim / (bfudge - ehvkt) = k bnu needs
// bfudge = ehvkt + (1 - ehvkt) / k.  A line of eta = 1 times the
// continuous absorption then gives the source function c (A + B tau_c),
// c = (1 + eta k) / (1 + eta), on the optical depth (1 + eta) tau_c: the
// flux is c A / 4 + c B / 6 / (1 + eta), at the grid point and at the
// line centre; the continuum stays A / 4 + B / 6.
TEST(DepartureCoefficients, ScaleTheLineSourceFunction) {
  constexpr double A = 1.0e-5, B = 1.0e-5, eta = 1.0, k = 0.5;
  const double wave0 = first_grid_point(500.0, 100000.0);
  test_support::ScratchDir dir;
  // The Planck function at the first grid point is A + B tau_c.
  make_fixtures(two_points("card 0.0 0.5 1.1 2.0\ntemperature linear 1e-5 1e-5\n" +
                           line_at(wave0, eta)));

  // h nu / kT as the model completion forms it.
  const double freq = 2.99792458e17 / wave0;
  std::string departures;
  const std::string model = deck();
  const DeckDepths d = deck_depths(model);
  ASSERT_EQ(d.t.size(), 40u);
  departures += "READ DEPARTURE 40\n";
  for (std::size_t j = 0; j < d.t.size(); ++j) {
    const double ehvkt = std::exp(-freq * (6.6256e-27 / (1.38054e-16 * d.t[j])));
    const double bfudge = ehvkt + (1.0 - ehvkt) / k;
    char card[200];
    std::snprintf(card, sizeof card, "%.8E %.17g 1 1 1 1 1 1\n", d.rhox[j],
                  std::sqrt(bfudge));
    departures += card;
  }
  const std::size_t begin = model.find("BEGIN");
  ASSERT_NE(begin, std::string::npos);
  const ProgramRun run =
      run_lumora(model.substr(0, begin) + departures + model.substr(begin));
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> rec = read_records("fort.7");
  ASSERT_EQ(rec.size(), 1u + 2u + 1u + 1u);
  const double c = (1.0 + eta * k) / (1.0 + eta);
  const double line_flux = c * A / 4.0 + c * B / 6.0 / (1.0 + eta);
  const double continuum_flux = A / 4.0 + B / 6.0;
  constexpr double tolerance = 1e-6;  // the solver iterates in binary32
  EXPECT_NEAR(get<double>(rec[1], 0) / line_flux, 1.0, tolerance);
  EXPECT_NEAR(get<double>(rec[1], 8) / continuum_flux, 1.0, tolerance);
  EXPECT_NEAR(get<double>(rec[4], center_offset) / line_flux, 1.0, tolerance);
  EXPECT_NEAR(get<double>(rec[4], concen_offset) / continuum_flux, 1.0, tolerance);
}

}  // namespace
}  // namespace lumora_test
