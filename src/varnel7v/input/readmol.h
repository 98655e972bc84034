// The molecule list reader.
#pragma once

namespace varnel7v {

// Reads the molecule list file (unit 2, 91-column records: species code,
// dissociation energy and six coefficients of the equilibrium constant,
// ended by a record with code 0) into the species table `xnmol` and the
// component lists and equation numbering `ifequa` of the molecular
// equilibrium, echoing every record and a summary on unit 6.
void readmol();

}  // namespace varnel7v
