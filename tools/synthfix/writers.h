// The four fixture files.
#pragma once

#include "model.h"
#include "recipe.h"

namespace synthfix {

// The control card: one record of eight 10-column fields, F10.5 each.
void write_card(const Recipe& recipe);

// The continuum table file: skipped record, edge table, frequency record,
// skipped record, then per depth a skipped record, 1131 log10 absorptions,
// 1131 log10 scatterings and a skipped record.
void write_continuum(const Recipe& recipe, const Model& model);

// The synthesis file: 44-byte header, edge table, one record of 99 binary32
// line opacities per grid point, the line count and the 620-byte entries.
void write_synthesis(const Recipe& recipe, const Grid& grid, const Model& model);

// The model deck: title, TEFF and GRAVITY, the surface mode, scattering,
// READ DECK with one card per depth, BEGIN.
void write_deck(const Recipe& recipe, const Model& model);

}  // namespace synthfix
