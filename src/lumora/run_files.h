// The run's files as a whole: what is set up before the computation and
// what is done with them at the end.
#pragma once

namespace lumora {

// Connects the synthesis file (which must exist), then creates or empties
// the spectrum file and the line printout, so that no file of an earlier
// run survives looking current.  The outputs are connected after the
// synthesis file so that an output bound to the same file is refused by
// the file layer before anything is emptied.
void prepare_run_files();

// Closes the spectrum file, the line printout and the listing, each of
// which must be written out without error, and only then closes the
// synthesis file with deletion.
void finish_run_files();

}  // namespace lumora
