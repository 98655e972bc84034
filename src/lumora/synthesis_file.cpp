#include "lumora/synthesis_file.h"

#include <cmath>
#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"
#include "lumora/frequency.h"
#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"

namespace lumora {

namespace {

constexpr int header_records = 2;  // header and edge table

SynthesisHeader read_header() {
  SynthesisHeader h;
  common::read_binary(synthesis_unit, h.wlbeg, h.resolu, h.wlend, h.length,
                      h.n, h.linout, h.turbv, h.ifvac);
  if (h.length < 1)
    refuse("the synthesis header gives " + std::to_string(h.length) +
               " grid points",
           synthesis_unit);
  if (!(h.resolu > 0.0))
    refuse("the synthesis header's resolving power is not positive",
           synthesis_unit);
  if (!(h.wlbeg > 0.0))
    refuse("the synthesis header's start wavelength is not positive",
           synthesis_unit);
  return h;
}

// The interval bounds come from the synthesis file and the midpoints and
// widths from the continuum table file, so the two tables must agree.
void check_same_edges(const EdgeTable& synthesis, const EdgeTable& edges) {
  const std::string files = ", " + unit_and_file(synthesis_unit) +
                            " against " + unit_and_file(continuum_unit);
  if (synthesis.nedge != edges.nedge)
    refuse("the synthesis file has " + std::to_string(synthesis.nedge) +
           " edges and the continuum table file " +
           std::to_string(edges.nedge) + files);
  for (int i = 0; i < edges.nedge; ++i) {
    const double s = synthesis.wledge[i], c = edges.wledge[i];
    if (!(std::fabs(s - c) <= 1e-9 * std::fabs(c)))
      refuse("edge " + std::to_string(i + 1) +
             " of the synthesis file differs from the continuum table "
             "file's" + files);
  }
}

// Reads the rest of the file once, record by record as the computation
// will, so that a short, truncated or overlong file and lines the
// continuum tables cannot reach are found before any output is written.
void check_line_part(const SynthesisHeader& h, const EdgeTable& edges) {
  std::array<float, varnel7v::max_depth> asynth{};
  for (std::int32_t nu = 1; nu <= h.length; ++nu) read_line_opacity(asynth);
  const std::int32_t nlines = read_line_count();
  if (nlines < 0)
    refuse("the line count " + std::to_string(nlines) + " is negative",
           synthesis_unit);
  const double last_edge = edges.wledge[edges.nedge - 1];
  LindatRecord entry;
  for (std::int32_t k = 1; k <= nlines; ++k) {
    read_line_entry(entry);
    const double w = entry.line.wlvac;
    if (!(w > 0.0 && w < last_edge))
      refuse("line " + std::to_string(k) + " lies at " + std::to_string(w) +
                 " nm, outside 0 to the last edge at " +
                 std::to_string(last_edge) + " nm",
             synthesis_unit);
    const PointFault fault = point_fault(w);
    if (fault != PointFault::none)
      refuse("line " + std::to_string(k) + ": " + point_fault_text(fault, w),
             synthesis_unit);
  }
  // The line count accounts for every record after it: a count one short,
  // or an entry written twice, would otherwise drop a line without a word
  // and the file with it.
  std::int64_t unread = 0;
  while (common::try_read_binary_record(synthesis_unit, {})) ++unread;
  if (unread > 0)
    refuse("the line count " + std::to_string(nlines) + " leaves " +
               std::to_string(unread) + (unread == 1 ? " record" : " records") +
               " unread after the last line entry",
           synthesis_unit);
}

}  // namespace

SynthesisStart read_synthesis_start(const EdgeTable& continuum_edges) {
  common::rewind_unit(synthesis_unit);
  SynthesisStart start;
  start.header = read_header();
  start.edges = read_edge_table(synthesis_unit);
  check_same_edges(start.edges, continuum_edges);
  check_line_part(start.header, start.edges);
  common::rewind_unit(synthesis_unit);
  skip_records(synthesis_unit, header_records);
  return start;
}

void read_line_opacity(std::array<float, varnel7v::max_depth>& asynth) {
  // Straight into the array: no copy through the layer's scratch record.
  common::read_binary_record(synthesis_unit, std::as_writable_bytes(std::span(asynth)));
}

std::int32_t read_line_count() {
  std::int32_t nlines = 0;
  common::read_binary(synthesis_unit, nlines);
  return nlines;
}

void read_line_entry(LindatRecord& entry) {
  common::read_binary(synthesis_unit, entry.line, entry.alinec);
}

}  // namespace lumora
