// Every line of the synthesis file at its own centre: the value without
// the line and the value with it, into the line record, onto the line
// printout and into the spectrum file.
#pragma once

namespace lumora {

void run_line_centre_pass();

}  // namespace lumora
