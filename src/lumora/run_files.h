// The run's files as a whole: what is set up before the computation and
// what is done with them at the end.
#pragma once

namespace lumora {

// Connects the model deck, the continuum table file and the synthesis
// file, each of which must exist, then creates or empties the spectrum file
// and the line printout, so that no file of an earlier run survives looking
// current.  The outputs come after every input (the control card is still
// connected too), so that an output bound to an input's file is refused by
// the file layer before anything is emptied.
void open_run_files();

// Closes the spectrum file, the line printout and the listing, each of
// which must be written out without error, and only then closes the
// synthesis file with deletion.
void finish_run_files();

}  // namespace lumora
