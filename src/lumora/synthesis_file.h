// The synthesis file (unit 9): header, edge table, one record of line
// opacities per grid point, the line count and the line entries.
#pragma once

#include <array>
#include <cstdint>

#include "lumora/edge_table.h"
#include "lumora/lindat.h"
#include "varnel7v/records/limits.h"

namespace lumora {

struct SynthesisHeader {
  double wlbeg = 0.0;   // nm
  double resolu = 0.0;  // resolving power
  double wlend = 0.0;   // nm
  std::int32_t length = 0;  // grid points
  std::int32_t n = 0;       // depth points of the line opacities (echoed)
  std::int32_t linout = 0;  // plot rows for grid points 1 .. |linout|
  float turbv = 0.0f;       // km/s
  std::int32_t ifvac = 0;   // 1: vacuum wavelengths
};

// The start of the file: its header and its edge table, which is the edge
// table in force from then on (the interval bounds of the continuum and the
// spectrum file's edges).
struct SynthesisStart {
  SynthesisHeader header;
  EdgeTable edges;
};

// Reads the header and the edge table from the start of the file and
// checks the whole file before anything is computed from it: the header's
// start, resolving power and length, the edge table against the continuum
// table file's (`continuum_edges`; count and wavelengths to 1e-9), one
// complete line-opacity record per grid point, a line count of 0 or more,
// complete line entries whose wavelengths lie between 0 and the last edge
// and can be solved at (see point_fault), and nothing after the last
// entry.  The unit is left before the first line-opacity record.
SynthesisStart read_synthesis_start(const EdgeTable& continuum_edges);

// The next grid point's line opacities per gram, depth points 1 to 99.
void read_line_opacity(std::array<float, varnel7v::max_depth>& asynth);

// The line count record.
std::int32_t read_line_count();

// The next line entry.
void read_line_entry(LindatRecord& entry);

}  // namespace lumora
