// The spectrum file as quillet reads it, unit 1, strictly in sequence: the
// header's first 2400 bytes, the first 2 x `nmu` values of each intensity
// record, the line count record and the first 192 bytes of each line record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/line_record.h"

namespace quillet {

inline constexpr int spectrum_unit = 1;
inline constexpr int max_directions = 20;
inline constexpr int title_cells = 74;
// The header carries 377 edge wavelengths; the export reads the first 200.
inline constexpr int edges_read = 200;
// A line record is read through `gw`; the rest of the record is skipped.
inline constexpr std::size_t line_bytes_read = 192;

struct SpectrumHeader {
  double teff = 0.0;
  double glog = 0.0;
  // The title, one character per 8-byte cell.
  std::array<std::array<char, 8>, title_cells> title{};
  double wbegin = 0.0;   // first grid wavelength, nm
  double resolu = 0.0;   // resolving power (`deltaw` on file)
  std::int32_t nwl = 0;  // grid points (`numnu` on file)
  std::int32_t ifsurf = 0;
  std::int32_t nmu = 0;
  std::array<double, max_directions> xmu{};  // direction cosines (`angle`)
  std::int32_t nedge = 0;
  std::array<double, edges_read> wledge{};
};

// One intensity record: per direction the value with lines, then per
// direction the continuum value; the first 2 x `nmu` cells are filled.
using IntensityRecord = std::array<double, 2 * max_directions>;

// Connects unit 1 to the spectrum file, which must exist, at its first
// record.
void open_spectrum_file();
SpectrumHeader read_header();

// Refuses a header whose counts would overrun the fixed arrays: a direction
// count outside 1..20 or a negative point count.
void check_header(const SpectrumHeader& header);

// A file of surface mode 3 is read as holding one direction per intensity
// record, whatever its direction count says.
void set_record_directions(SpectrumHeader& header);

void read_intensities(std::int32_t nmu, IntensityRecord& qmu);
std::int32_t read_line_count();
void check_line_count(std::int32_t nlines);
void read_line(common::LineRecord& lindat);

}  // namespace quillet
