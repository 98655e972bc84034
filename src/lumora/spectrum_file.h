// The spectrum file (unit 7): a 3816-byte header, one record of 2 nmu values
// per grid point, the line count and the line records.
#pragma once

#include <cstdint>
#include <span>

#include "common/line_record.h"
#include "lumora/edge_table.h"

namespace lumora {

inline constexpr std::size_t spectrum_header_bytes = 3816;

// Rewinds the file and writes the header from the model, the grid, the
// directions and the edge table in force, `edges`.
void write_spectrum_header(const EdgeTable& edges);

// Per direction the value with lines, then per direction the continuum.
void write_intensity_record(std::span<const double> q);

void write_line_count(std::int32_t n910);

void write_line_record(const common::LineRecord& line);

}  // namespace lumora
