// The run's files as a whole: what is set up before the computation and
// what is done with them at the end.
#pragma once

namespace lumora {

// Connects every input, each of which must exist (the control card, the
// model deck, the continuum table file and the synthesis file, which must
// be a regular file: it is read through once for its checks and then
// again for the computation), and only then the outputs: the listing, and
// the spectrum file and the line printout.  An output bound to an input's
// file is thus refused by the file layer before a byte of any output is
// written.  The spectrum file and the line printout are written as new
// files beside the files they replace (a device or a pipe directly) and
// take their places only at the end of a good run: a run that fails leaves
// the earlier files byte for byte, and a good run leaves no file of an
// earlier run looking current.
void open_run_files();

// Writes out the listing and the two outputs, puts the outputs in place,
// and only then closes the synthesis file with deletion.
void finish_run_files();

}  // namespace lumora
