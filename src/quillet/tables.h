// The three text tables: the residual-flux table (unit 2), the line table
// (unit 3) and the header table (unit 4).
#pragma once

#include <cstdint>
#include <optional>

#include "common/line_record.h"
#include "quillet/spectrum_file.h"

namespace quillet {

inline constexpr int flux_table_unit = 2;
inline constexpr int line_table_unit = 3;
inline constexpr int header_table_unit = 4;

// Connects the three tables as new files that replace the earlier ones only
// when the run ends well (a device or a pipe is written directly): a good
// run leaves no table of an earlier run (one without lines leaves an empty
// line table), a failed one leaves every earlier table as it was.  The
// spectrum file is connected first, so that a table bound to it is refused.
void start_tables();

// The header table's first part: the header as read, all 20 direction
// cosines and the first 200 edge wavelengths whatever the counts say.
void write_header_table(const SpectrumHeader& header);
// The header table's last line.
void write_line_count(std::int32_t nlines);

// One grid point: wavelength (Angstrom), value with lines, continuum value,
// residual.
void write_flux_row(double wave, double with_lines, double continuum,
                    std::optional<double> resid);

// One line with its line-centre residual.
void write_line_row(const common::LineRecord& lindat,
                    std::optional<double> resid);

}  // namespace quillet
