// The atomic line-list reader: adds the lines of one atomic line list that
// fall inside the run's window to the line files.
//
// main() runs start(), read_line_list() and finish() in turn.  A run either
// appends all its lines and rewrites tape 93 with the new counts, or stops
// early and leaves the line files and tape 93 as it found them.
#pragma once

#include <cstdint>

#include "common/run_parameters.h"
#include "orvik/atomic_line.h"

namespace orvik {

struct Reader {
  common::RunParameters run;     // tape 93, with the counts kept up to date
  std::int64_t ixwlbeg = 0;      // grid index of the run's first point
  float delfactor = 1.0f;        // scale of the wing margins
  double widest_start = 0.0;     // no window reaches below this, nm
  std::int32_t n14 = 0;          // lines appended to tape 12 in this run
  std::int64_t iline = 0;        // number of the current line of the list
  std::int64_t no_wavelength = 0;  // lines skipped for want of a wavelength
  std::int32_t nelionx = 0;      // codex position of the latest search
  AtomicLine line;               // the current line
};

// Reads tape 93, fixes the run's grid and margins, and opens the line list
// and the line files.
Reader start();

// Reads the list up to its end or to the first line beyond its window and
// appends the lines that fall inside.
void read_line_list(Reader& reader);

// Prints the counts, then rewrites tape 93: the listing is complete before
// the run commits.
void finish(Reader& reader);

}  // namespace orvik
