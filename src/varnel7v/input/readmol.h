// The molecule list reader.
#pragma once

namespace varnel7v {

// Reads the molecule list file (unit 2, 91-column records: species code,
// dissociation energy and six coefficients of the equilibrium constant,
// ended by a record with code 0) into the species table `xnmol` and the
// component lists and equation numbering `ifequa` of the molecular
// equilibrium, echoing every record and a summary on unit 6.
// An entry without a dissociation energy (e1 = 0) is an atom or atomic ion
// whose constant comes from the ionization balance: one that is not one
// element, or that names a stage beyond its element's stage count (1.02,
// 26.10), is refused with a message naming the entry, as are lists beyond
// the tables' limits and codes outside the code rule.
void readmol();

}  // namespace varnel7v
