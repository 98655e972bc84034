/*
 * Reads the molecular line list record by record and appends the lines that fall in the run's
 * wavelength window to tapes 12 and 14. start() opens the tapes and the list and fixes the window.
 * read_line_list() parses each record into the shared Reader's line record and fields, and hands
 * it to take_line(), which decides whether to skip the line, append it or end the reading.
 * finish() prints the counts and commits the appends. The Reader carries all state between these
 * calls, so they must run in that order.
 */
#include "pelmar/pelmar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/line_files.h"
#include "common/line_list_record.h"
#include "common/text_io.h"
#include "common/units.h"
#include "common/wavelength_grid.h"
#include "pelmar/isotopes.h"

namespace pelmar {
namespace {

constexpr std::array<int, 2> line_units{common::tape12, common::tape14};

enum class Outcome { next_line, end_of_reading };

// The line echo: the line's number and its fields as they stand in the
// line record.
void print_line_echo(const Reader& r) {
  static const common::Layout layout{
      "1X,F10.4,F7.3,F5.1,F12.3,F5.1,F12.3,F9.2,A8,2X,A8,I2"};
  const common::LineRecord& l = r.lindat;
  std::string record;
  // The line number fills a 10-wide field ahead of the formatted fields.
  common::put_integer_field(record, r.iline, 10);
  std::string rest = common::format_text(
      layout, l.wl, l.gflog, l.xj, l.e, l.xjp, l.ep, l.code,
      std::string_view(l.label.data(), 8), std::string_view(l.labelp.data(), 8),
      r.fields.iso);
  // The newline that format_text ends with is dropped, so that the echo goes out as one record.
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  record += rest;
  common::write_text_record(6, record);
}

Outcome take_line(Reader& r) {
  common::LineRecord& l = r.lindat;
  // This first cut tests the listed wavelength against stop1 (wlend + 2 nm). The exact test
  // against stop follows once the vacuum wavelength is known.
  if (std::fabs(l.wl) > r.stop1) return Outcome::end_of_reading;
  // Only when ifpred is 0 are lines with a negative level energy skipped; otherwise they are kept
  // and the absolute energies are used below.
  if (r.run.ifpred == 0 && (l.e < 0.0 || l.ep < 0.0)) return Outcome::next_line;
  l.code = static_cast<float>(r.fields.icode);
  l.wlvac = std::fabs(l.wl);
  // The vacuum wavelength in nm comes from the level difference in cm-1: e = 0 and ep = 20000 give
  // 1e7 / 20000 = 500 nm.
  if (r.run.ifvac == 1) l.wlvac = 1e7 / std::fabs(std::fabs(l.ep) - std::fabs(l.e));
  if (!(std::isfinite(l.wlvac) && l.wlvac > 0.0)) {
    // Equal (or blank) level energies give no wavelength at all.
    ++r.no_wavelength;
    return Outcome::next_line;
  }
  // A line below start is skipped without ending the reading.
  if (l.wlvac < r.start) return Outcome::next_line;
  // This sits before the stop test, so the first line at or above start is echoed even when it
  // already lies beyond stop.
  if (r.n == 0) {
    common::print_line_count(r.iline, " IS FIRST LINE READ");
    print_line_echo(r);
  }
  if (l.wlvac > r.stop) return Outcome::end_of_reading;

  // The isotope table gives the ion index, the isotope numbers and the log fractions x1 and x2 for
  // this isotope number and species code.
  const auto row = isotope_row(r.fields.iso, l.code);
  if (!row) {
    print_line_echo(r);
    common::error_stop("line " + std::to_string(r.iline) +
                       " of the molecular line list: isotope number " +
                       std::to_string(r.fields.iso) +
                       " has no row in the isotope table");
  }
  l.nelion = row->nelion;
  l.iso1 = row->iso1;
  l.iso2 = row->iso2;
  l.x1 = row->x1;
  l.x2 = row->x2;
  // gf = 10^(gflog + x1 + x2), with the isotope fractions added in the log. For example, gflog -1,
  // x1 -0.5 and x2 0 give gf = 10^-1.5 ≈ 0.0316.
  l.gf = std::exp(2.3025851f * (l.gflog + l.x1 + l.x2));
  // The lower level is the smaller of the two absolute energies.
  l.elo = static_cast<float>(std::min(std::fabs(l.e), std::fabs(l.ep)));

  // This is the line's position on the log grid counted from ixwlbeg; it is empty when it does not
  // fit 32 bits.
  const auto nbuff = common::grid_position(l.wlvac, r.run.ratiolg, r.ixwlbeg);
  if (!nbuff) {
    common::error_stop("line " + std::to_string(r.iline) +
                       " of the molecular line list: its grid position does "
                       "not fit 32 bits");
  }
  // Frequency in Hz is c in nm/s over the wavelength in nm: 500 nm gives about 6.0e14.
  const float freq = static_cast<float>(2.99792458e17 / l.wlvac);
  const float congf = 0.01502f * l.gf / freq;
  // The damping constants go to tape 12 divided by 4π times the frequency.
  const float frq4pi = freq * 12.5664f;

  // Fixed damping constants; the smaller pair for a second level whose
  // label begins with "X".
  l.gammar = std::pow(10.0f, 0.01f * r.fields.loggr);
  l.gammas = 3e-5f;
  l.gammaw = 1e-7f;
  if (l.labelp[0] == 'X') {
    l.gammas = 3e-8f;
    l.gammaw = 1e-8f;
  }
  l.gr = std::log10(l.gammar);
  l.gs = std::log10(l.gammas);
  l.gw = std::log10(l.gammaw);

  common::count_record(r.run.nlines, common::tape12);
  // The tape-12 record holds the grid position, congf, the ion index, the lower energy and the
  // three scaled damping constants; its last cell is 0.
  common::append_tape12({*nbuff, congf, l.nelion, l.elo, l.gammar / frq4pi,
                         l.gammas / frq4pi, l.gammaw / frq4pi, 0.0f});

  // Ion index 270 (CN and the like): characters 7 and 8 of the second
  // label are the reference code, and the label keeps its first six.
  l.ref = {'K', ' ', ' ', ' '};
  // ref was reset just above because lindat keeps the previous line's values. The label cells are
  // blanked before the isotope label is copied in below.
  if (l.nelion == 270) {
    l.ref = {'K', l.labelp[6], l.labelp[7], ' '};
    l.labelp[6] = ' ';
    l.labelp[7] = ' ';
  }
  const std::array<char, 8> label = isolab(r.fields.iso);
  // The isotope label fills cells 9 to 16 of the second label; its first 8 cells keep the list's
  // text.
  std::copy(label.begin(), label.end(), l.labelp.begin() + 8);
  // The whole line record goes to tape 14 only when linout is not negative.
  if (r.run.linout >= 0) common::append_tape14(l);
  // Incrementing n also stops the first-line echo above.
  ++r.n;
  return Outcome::next_line;
}

}  // namespace

Reader start() {
  Reader r;
  // Tapes 12 and 14 must already exist and are opened for appending.
  for (int unit : line_units) {
    common::open_unit(unit, common::Form::binary,
                      {.status = common::Status::existing, .append = true});
  }
  common::open_unit(common::tape93, common::Form::binary,
                    {common::Status::existing});
  r.run = common::read_run_parameters();
  common::begin_line_appends(r.run, line_units);
  const auto first = common::first_grid_point(r.run.wlbeg, r.run.ratiolg);
  if (!first) {
    common::error_stop("tape 93: the run's start wavelength gives no grid "
                       "index within 32 bits");
  }
  r.ixwlbeg = first->index;

  r.lindat.label.fill(' ');
  r.lindat.labelp.fill(' ');
  r.lindat.other1.fill(' ');
  r.lindat.other2.fill(' ');
  r.lindat.ref = {'K', ' ', ' ', ' '};
  // Margins around the run's range: wlbeg 400 and wlend 500 give start 399.9, stop 501 and stop1
  // 502.
  r.start = r.run.wlbeg - 0.1;
  r.stop = r.run.wlend + 1.0;
  r.stop1 = static_cast<float>(r.stop + 1.0);

  // A missing list is an error, as for the atomic reader: an empty run
  // from a mistyped name would go unnoticed.
  common::open_unit(line_list, common::Form::text,
                    {.status = common::Status::existing, .read_only = true});
  return r;
}

void read_line_list(Reader& r) {
  while (const auto text = common::try_read_text_record(line_list)) {
    const common::ListRecord record(line_list, r.iline, *text);
    read_molecular_line(record, r.lindat, r.fields);
    // iline is advanced only after take_line, so the line that ends the reading leaves iline
    // naming that line.
    if (take_line(r) == Outcome::end_of_reading) return;
    ++r.iline;
  }
}

void finish(Reader& r) {
  common::print_line_count(r.iline, " IS LAST LINE READ");
  common::print_line_count(r.n, " LINES ADDED TO TAPE 12");
  common::print_line_count(r.run.nlines, " LINES TOTAL ON TAPE 12");
  if (r.no_wavelength > 0) {
    common::print_line_count(r.no_wavelength, " LINES SKIPPED WITHOUT A WAVELENGTH");
  }
  // This echoes lindat as it stands, which holds the last record parsed.
  print_line_echo(r);
  common::commit_line_appends(r.run);
}

}  // namespace pelmar
