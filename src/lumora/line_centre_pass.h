// Every line of the synthesis file at its own centre: the value without
// the line and the value with it, into the line record, onto the line
// printout and into the spectrum file.
#pragma once

#include "lumora/points.h"
#include "lumora/workers.h"

namespace lumora {

// Solves the line centres in blocks of `block` on the workers, in batches
// read from the synthesis file and written in the file's order.
void run_line_centre_pass(const Spectrum& spectrum, Workers& workers, int block);

}  // namespace lumora
