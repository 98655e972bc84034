// The run's wavelength grid and the model's depth points and temperatures
// as the fixture files describe them.
#pragma once

#include <cstdint>
#include <vector>

#include "recipe.h"

namespace synthfix {

// The logarithmic grid: point i of the whole grid is exp(i ln(1 + 1/resolu))
// nm; the run takes the points from the first at or above wlbeg to the last
// strictly below wlend.
struct Grid {
  double ratio = 0.0;
  double ratiolg = 0.0;
  std::int64_t first = 0;  // index of the run's first point
  std::int32_t length = 0;
  double wave(std::int32_t nu) const;  // nu = 1 .. length
};

Grid make_grid(const Recipe& recipe);

struct Model {
  std::vector<double> rhox;  // g/cm2, top first
  std::vector<double> t;     // K; only when a deck is written
};

// The depth points: as listed, logarithmically spaced, or the column masses
// of the READ DECK (or READ DECK6) cards of an existing model deck.  When
// the generator writes a deck, the values are those the deck's text holds.
Model make_model(const Recipe& recipe, const Grid& grid);

// The deck's number forms, shared with the deck writer so that the
// generator computes with exactly the values the deck carries.
std::string deck_rhox(double rhox);
std::string deck_temperature(double t);

// The Planck function as the spectrum program forms it, and the
// temperature at which it takes the value b at wavelength `wave` (nm).
double planck(double wave, double t);
double planck_temperature(double wave, double b);

}  // namespace synthfix
