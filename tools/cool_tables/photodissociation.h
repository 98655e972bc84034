// Photodissociation cross-sections of CH and OH by temperature and photon
// energy.
//
// No temperature-dependent tabulation of either is public.  The values are
// the "anchored" model of the shared data set (opacity/ch_oh_photodissociation/,
// README.md there), read here from its derived tables
// crossch_15x105_log10cm2.txt and crossoh_15x130_log10cm2.txt, not
// recomputed: the 0 K cross-sections of the Leiden database (Heays, Bosman &
// van Dishoeck 2017, A&A 602, A105; CH after van Dishoeck 1987, OH after van
// Dishoeck & Dalgarno 1983/84) Boltzmann-averaged over the rovibrational
// levels of the X 2Pi ground state (Morse potential from the Huber &
// Herzberg constants), the continua by the reflection principle with a
// transition moment falling as exp(-(R - re)/L) beyond re (L = 0.183 A
// fitted to four CH reference cells, 0.157 A for OH scaled by the Morse
// range), all other features widened thermally.  Each value is log10 of the
// cross-section (cm^2 per molecule) averaged over E - 0.05 .. E + 0.05 eV;
// -99 means no data (OH above 13.6 eV).
//
// THESE TABLES REST ON A MODEL.  Above the 0 K thresholds (CH 3.5 eV, OH
// 4.7 eV) they follow the measured and computed 0 K data within about
// 0.5 dex at the band maxima (the CH B-X band near 3.3 eV up to 1 dex
// above its 0 K values).  Below them every value is the model's alone and
// uncertain by a factor of ten or more; OH has no reference cell at all.
#pragma once

#include <string>
#include <vector>

namespace cool_gen {

// The block "anchored" of one derived table: rows[it][n - 1], it = 0..14
// for 2000 + 500 it K, n = 1..columns.  Throws unless the block holds 15
// rows of `columns` values on the expected temperatures.
std::vector<std::vector<double>> anchored_cross_sections(const std::string& data_dir,
                                                         const std::string& file, int columns);

}  // namespace cool_gen
