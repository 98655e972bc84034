/*
 * Builds the run's logarithmic wavelength grid and the model's depth points, and, when a deck is
 * asked for, their temperatures. make_grid turns the recipe's range into the whole-grid index of
 * the run's first point and the run's length. make_model takes column masses from a list, a log
 * spacing or an existing deck. When a deck is written, it rounds each column mass through the
 * deck's text form and derives a grey or linear-source temperature at the grid's first wavelength,
 * which is also rounded through its deck text. planck and planck_temperature invert each other at
 * a given wavelength.
 */
#include "model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace synthfix {

namespace {

// The physical constants of the spectrum program and its model completion.
constexpr double light_nm = 2.99792458e17;  // nm/s
constexpr double planck_h = 6.6256e-27;     // erg s
constexpr double boltzmann = 1.38054e-16;   // erg/K
constexpr double planck_c = 0.0147439;      // 2h/c^2 with freq in 1e15 Hz

// Skips cards until one whose first word is READ and whose second begins with DECK, reads the
// count after them, then takes the leading number of each of the next n cards as a column mass.
std::vector<double> rhox_from_deck(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read the model deck " + path);
  std::string card;
  while (std::getline(in, card)) {
    std::istringstream words(card);
    std::string read, deck;
    words >> read >> deck;
    if (read != "READ" || deck.rfind("DECK", 0) != 0) continue;
    int n = 0;
    if (!(words >> n) || n < 1) fail(path + ": READ DECK without a count");
    std::vector<double> rhox;
    for (int j = 0; j < n; ++j) {
      if (!std::getline(in, card)) fail(path + ": the deck ends in its depth cards");
      rhox.push_back(std::strtod(card.c_str(), nullptr));
    }
    // A negative first value marks a deck in log10 column mass, so every value is raised to a
    // power of ten, e.g. -3 becomes 0.001.
    if (rhox[0] < 0.0)
      for (double& r : rhox) r = std::pow(10.0, r);
    return rhox;
  }
  fail(path + ": no READ DECK card");
}

// Parses printed text back to a double, so later arithmetic uses exactly the digits the deck will
// hold.
double reread(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

double Grid::wave(std::int32_t nu) const {
  // Point nu of the run is whole-grid index first + nu - 1, so its wavelength is exp(first ln
  // ratio) times ratio^(nu - 1).
  return std::exp(static_cast<double>(first) * ratiolg) * std::pow(ratio, nu - 1);
}

Grid make_grid(const Recipe& r) {
  Grid g;
  g.ratio = 1.0 / r.resolu + 1.0;
  g.ratiolg = std::log(g.ratio);
  // Truncation gives an index at or just below wlbeg; the step after it moves up one when that
  // point still falls short, so the first point is at or above wlbeg.
  g.first = static_cast<std::int64_t>(std::log(r.wlbeg) / g.ratiolg);
  if (std::exp(g.first * g.ratiolg) < r.wlbeg) ++g.first;
  // The two loops correct the truncated estimate in either direction, leaving last as the greatest
  // index whose wavelength lies strictly below wlend, whatever rounding log and exp bring.
  std::int64_t last = static_cast<std::int64_t>(std::log(r.wlend) / g.ratiolg);
  while (std::exp(last * g.ratiolg) >= r.wlend) --last;
  while (std::exp((last + 1) * g.ratiolg) < r.wlend) ++last;
  if (last < g.first) fail("the run's range holds no grid point");
  if (last - g.first + 1 > 2147483647) fail("the grid is too long");
  g.length = static_cast<std::int32_t>(last - g.first + 1);
  return g;
}

std::string deck_rhox(double rhox) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8E", rhox);
  return text;
}

std::string deck_temperature(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", t);
  return text;
}

double planck(double wave, double t) {
  // Frequency in Hz from nm; planck_c takes it in units of 1e15 Hz, and expm1 keeps precision when
  // h nu / kT is small.
  const double freq = light_nm / wave;
  const double f15 = freq / 1e15;
  return planck_c * f15 * f15 * f15 / std::expm1(freq * planck_h / (boltzmann * t));
}

double planck_temperature(double wave, double b) {
  const double freq = light_nm / wave;
  const double f15 = freq / 1e15;
  // Solves b = c f^3 / (exp(x) - 1) for x = ln(1 + c f^3 / b), then T = h nu / (k x).
  return freq * planck_h / (boltzmann * std::log1p(planck_c * f15 * f15 * f15 / b));
}

Model make_model(const Recipe& r, const Grid& grid) {
  Model m;
  switch (r.depth_source) {
    case DepthSource::list:
      m.rhox = r.depth_list;
      break;
    case DepthSource::log: {
      const double first = r.depth_list[0], last = r.depth_list[1];
      const int n = static_cast<int>(r.depth_list[2]);
      if (first <= 0.0 || last <= first || n < 2) fail("depths log needs 0 < first < last and a count of 2 or more");
      for (int j = 0; j < n; ++j)
        m.rhox.push_back(first * std::pow(last / first, double(j) / (n - 1)));
      break;
    }
    case DepthSource::deck:
      m.rhox = rhox_from_deck(r.depth_deck);
      break;
    case DepthSource::none:
      break;
  }
  if (m.rhox.empty() || m.rhox.size() > 99) fail("the model needs 1 to 99 depth points");
  if (!r.deck) return m;

  const double wave0 = grid.wave(1);
  const double kappa0 = r.absorption.at(wave0, 1.0);
  for (double& rhox : m.rhox) {
    // Each column mass becomes the value its deck text reads back as, so the temperature below
    // uses the deck's own number.
    rhox = reread(deck_rhox(rhox));
    double t = 0.0;
    if (r.temperatures == Temperatures::linear) {
      // The source function at the first grid point is A + B tau, tau being
      // the continuum optical depth kappa rhox of the constant opacity.
      const double b = r.source_a + r.source_b * (kappa0 * rhox);
      if (!(b > 0.0)) fail("the linear source is not positive at every depth");
      t = planck_temperature(wave0, b);
    } else {
      // Grey: T^4 = 3/4 Teff^4 (tau + 2/3) on the optical depth of the
      // absorption law at the first grid point.
      const double tau = r.absorption.at(wave0, rhox) * rhox / (1.0 + r.absorption.q);
      // tau is the integral of k0 (rhox/rhox0)^q over column mass, kappa rhox / (1 + q); at tau 0
      // this gives T = 0.5^0.25 Teff, about 0.841 Teff, and at tau 2/3 exactly Teff.
      t = r.teff * std::pow(0.75 * (tau + 2.0 / 3.0), 0.25);
    }
    m.t.push_back(reread(deck_temperature(t)));
  }
  return m;
}

}  // namespace synthfix
