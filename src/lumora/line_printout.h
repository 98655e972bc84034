// The line list printout (unit 16): two text lines per line.
#pragma once

#include "common/line_record.h"

namespace lumora {

// Prints `line` in the short form when `wl` > 0, in the long form (with
// `wl` once more at the end of the second line) when `wl` < 0, and not at
// all when `wl` is 0.
void print_line(const common::LineRecord& line);

}  // namespace lumora
