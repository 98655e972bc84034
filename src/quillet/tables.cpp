#include "quillet/tables.h"

#include <string>

#include "common/text_io.h"
#include "common/units.h"
#include "quillet/residual.h"

namespace quillet {

namespace {

// Each table is written as a new file beside the one it replaces and takes
// its place at the end of a good run, so that a table that gets no record
// keeps nothing of an earlier run, and a run that fails leaves the earlier
// tables as they were.  A table bound to the spectrum file is refused.
void start_table(int unit) {
  common::open_unit(unit, common::Form::text,
                    {common::Status::replace_on_close});
}

constexpr std::string_view flux_fields = "F11.4,2E20.8E4,";
constexpr std::string_view line_fields =
    "F10.4,F7.3,F5.1,F12.3,F5.1,F12.3,F9.2,2X,A4,1X,";

}  // namespace

void start_tables() {
  start_table(flux_table_unit);
  start_table(line_table_unit);
  start_table(header_table_unit);
}

void write_header_table(const SpectrumHeader& h) {
  static const common::Layout layout{
      R"(F10.1,F10.3,/,"TITLE ",74A1,/,F10.3,F10.1,I10,I5,I5,/,)"
      R"(10F8.4,/,10F8.4,/,I10,/,(5F16.5))"};
  common::write_text(header_table_unit, layout, h.teff, h.glog, h.title,
                     h.wbegin, h.resolu, h.nwl, h.ifsurf, h.nmu, h.xmu,
                     h.nedge, h.wledge);
}

void write_line_count(std::int32_t nlines) {
  static const common::Layout layout{R"(1X,"NLINES= ",I10)"};
  common::write_text(header_table_unit, layout, nlines);
}

void write_flux_row(double wave, double with_lines, double continuum,
                    std::optional<double> resid) {
  static const common::Layout layout{std::string(flux_fields) + "F13.6"};
  static const common::Layout unfit{std::string(flux_fields) +
                                    unfit_field(13)};
  if (resid) {
    common::write_text(flux_table_unit, layout, wave, with_lines, continuum,
                       *resid);
  } else {
    common::write_text(flux_table_unit, unfit, wave, with_lines, continuum);
  }
}

void write_line_row(const common::LineRecord& l,
                    std::optional<double> resid) {
  static const common::Layout layout{std::string(line_fields) + "F8.4"};
  static const common::Layout unfit{std::string(line_fields) + unfit_field(8)};
  if (resid) {
    common::write_text(line_table_unit, layout, l.wl, l.gflog, l.xj, l.e,
                       l.xjp, l.ep, l.code, l.ref, *resid);
  } else {
    common::write_text(line_table_unit, unfit, l.wl, l.gflog, l.xj, l.e,
                       l.xjp, l.ep, l.code, l.ref);
  }
}

}  // namespace quillet
