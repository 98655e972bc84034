/*
 * Reads unit 1 strictly in sequence: the header, the intensity records, the line count and the
 * line records, each call taking the next record. The check functions stop the run through
 * refuse(), naming the unit and its bound file. check_header must run before read_intensities,
 * because nmu sizes the span read into the 40-cell record.
 */
#include "quillet/spectrum_file.h"

#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"

namespace quillet {

namespace {

[[noreturn]] void refuse(const std::string& what) {
  common::error_stop(what + " (spectrum file, unit " +
                     std::to_string(spectrum_unit) + ", file " +
                     common::bound_file_name(spectrum_unit) + ")");
}

}  // namespace

void open_spectrum_file() {
  // Opened as an existing file, so that a missing spectrum file is reported
  // as missing rather than read as an empty one; read-only, so that a
  // write-protected file can be exported.
  common::open_unit(spectrum_unit, common::Form::binary,
                    {.status = common::Status::existing, .read_only = true});
}

SpectrumHeader read_header() {
  SpectrumHeader h;
  common::read_binary(spectrum_unit, h.teff, h.glog, h.title, h.wbegin,
                      h.resolu, h.nwl, h.ifsurf, h.nmu, h.xmu, h.nedge,
                      h.wledge);
  return h;
}

void check_header(const SpectrumHeader& header) {
  // This keeps 2 x nmu within the 40 cells of IntensityRecord.
  if (header.nmu < 1 || header.nmu > max_directions)
    refuse("header gives " + std::to_string(header.nmu) +
           " directions, outside 1.." + std::to_string(max_directions));
  if (header.nwl < 0)
    refuse("header gives a negative number of grid points, " +
           std::to_string(header.nwl));
}

void set_record_directions(SpectrumHeader& header) {
  // Called after the header table and listing have used the file's count, so those still show it;
  // later reads take one direction per record.
  if (header.ifsurf == 3) header.nmu = 1;
}

void read_intensities(std::int32_t nmu, IntensityRecord& qmu) {
  // Reads 2 x nmu values: nmu 20 fills all 40 cells.
  common::read_binary(spectrum_unit,
                      std::span<double>(qmu.data(), 2 * std::size_t(nmu)));
}

std::int32_t read_line_count() {
  std::int32_t nlines = 0;
  common::read_binary(spectrum_unit, nlines);
  return nlines;
}

void check_line_count(std::int32_t nlines) {
  if (nlines < 0)
    refuse("line count record gives a negative number of lines, " +
           std::to_string(nlines));
}

void read_line(common::LineRecord& lindat) {
  // Only the first 192 bytes, up to gw, are filled; the rest of lindat keeps what it held.
  common::read_binary(
      spectrum_unit,
      std::span<std::byte>(reinterpret_cast<std::byte*>(&lindat),
                           line_bytes_read));
}

}  // namespace quillet
