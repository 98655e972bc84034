// The run's files as a whole: what is set up before the computation and
// what is done with them at the end.
#pragma once

namespace lumora {

// Connects every input, each of which must exist (the control card, the
// model deck, the continuum table file and the synthesis file, which must
// be a regular file: it is read through once for its checks and then
// again for the computation), and only then the outputs: the listing, and
// the spectrum file and the line printout, created or emptied so that no
// file of an earlier run survives looking current.  An output bound to an
// input's file is thus refused by the file layer before a byte of any
// output is written.
void open_run_files();

// Closes the spectrum file, the line printout and the listing, each of
// which must be written out without error, and only then closes the
// synthesis file with deletion.
void finish_run_files();

}  // namespace lumora
