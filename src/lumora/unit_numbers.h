// The spectrum program's units.
#pragma once

namespace lumora {

inline constexpr int deck_unit = 5;        // model deck (standard input)
inline constexpr int listing_unit = 6;     // listing (standard output)
inline constexpr int spectrum_unit = 7;    // spectrum file, binary
inline constexpr int synthesis_unit = 9;   // synthesis file, binary
inline constexpr int continuum_unit = 10;  // continuum table file, binary
inline constexpr int printout_unit = 16;   // line list printout, text
inline constexpr int card_unit = 25;       // control card, text

}  // namespace lumora
