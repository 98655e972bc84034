// The molecular line-list reader: adds the lines of one molecular line
// list that fall inside the run's range, widened by fixed margins, to tapes
// 12 and 14.
//
// main() runs start(), read_line_list() and finish() in turn.  A run either
// appends all its lines and rewrites tape 93 with the new count, or stops
// early and leaves tapes 12 and 14 and tape 93 as it found them.
#pragma once

#include <cstdint>

#include "common/line_record.h"
#include "common/run_parameters.h"
#include "pelmar/molecular_line.h"

namespace pelmar {

struct Reader {
  common::RunParameters run;  // tape 93, with the count kept up to date
  std::int64_t ixwlbeg = 0;   // grid index of the run's first point
  double start = 0.0;         // wlbeg - 0.1 nm: lines below are skipped
  double stop = 0.0;          // wlend + 1 nm: a line beyond ends the reading
  float stop1 = 0.0f;         // wlend + 2 nm: a listed wavelength beyond
                              // ends the reading
  std::int32_t n = 0;         // lines appended in this run
  std::int64_t iline = 1;     // number of the current line of the list
  std::int64_t no_wavelength = 0;  // lines skipped for want of a wavelength
  common::LineRecord lindat;  // the current line; fields a line does not
                              // set keep their values
  MolecularFields fields;     // the current line's other columns
};

// Opens tapes 12 and 14, reads tape 93, presets the line record and opens
// the line list.
Reader start();

// Reads the list up to its end or to the first line beyond the window and
// appends the lines that fall inside.
void read_line_list(Reader& reader);

// Prints where the reading stopped, the counts and the last line read, then
// rewrites tape 93: the listing is complete before the run commits.
void finish(Reader& reader);

}  // namespace pelmar
