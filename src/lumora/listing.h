// The lines of the spectrum program's own listing (unit 6).
#pragma once

#include <cstdint>

#include "lumora/synthesis_file.h"

namespace lumora {

// " WLBEG=" ... " NRHOX=" with the synthesis header's values as read.
void echo_synthesis_header(const SynthesisHeader& header);

// The grid line (point count, resolving power, first and last wavelength)
// and the surface mode with the directions.
void print_grid();

// The page mark "1" before the plot rows.
void print_page_mark();

// The line counts: entries in the synthesis file, further lines, line
// records written.
void print_line_count(std::int32_t nlines, std::int32_t n10,
                      std::int32_t n910);

}  // namespace lumora
