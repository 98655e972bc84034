// Units of the atmosphere-physics library and its model-iteration program.
// The numbers are fixed; a unit other than 0, 5 and 6 is bound to the file
// named by FORTn (or fort.n).  The same number names other files in other
// programs (unit 7 is the spectrum program's spectrum file, unit 9 its
// synthesis file, unit 2 the export program's residual-flux table).
#pragma once

namespace varnel7v {

inline constexpr int molecule_unit = 2;   // molecule list, text
inline constexpr int deck_unit = 5;       // model decks (standard input)
inline constexpr int listing_unit = 6;    // listing (standard output)
inline constexpr int punch_unit = 7;      // punched model decks, text
inline constexpr int odf_unit = 9;        // opacity-distribution file, binary

}  // namespace varnel7v
