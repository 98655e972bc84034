/*
 * Writes one line record to the line printout in a fixed two-row layout. Each 10-character label
 * field goes out as an A8 cell and an A2 cell. A negative wavelength adds one trailing field.
 */
#include "lumora/line_printout.h"

#include "common/text_io.h"
#include "lumora/unit_numbers.h"

namespace lumora {

namespace {

// The slash starts the second row, and 0P sets the scale factor to zero for the fields after it.
const common::Layout line_layout{
    "F10.4,F7.3,F5.1,F12.3,F5.1,F12.3,F9.2,A8,A2,A8,A2,/,"
    "0P,F10.4,I4,F6.2,F6.2,F6.2,A4,I2,I2,I3,F7.3,I3,F7.3,A8,A2,A8,A2,"
    "F7.4,F7.3,3F6.2,F10.4"};

// A 10-character field as the two cells it occupies: the first whole,
// the second's first two characters.
common::TextCell first_cell(const common::TextField10& f) {
  // Both cells point into the same 10-character field; the second begins at its ninth character.
  return common::TextCell{f.data(), 8};
}
common::TextCell second_cell(const common::TextField10& f) {
  return common::TextCell{f.data() + 8, 8};
}

template <class... Tail>
void write_line(const common::LineRecord& l, const Tail&... tail) {
  common::write_text(
      printout_unit, line_layout, l.wl, l.gflog, l.xj, l.e, l.xjp, l.ep,
      l.code, first_cell(l.label), second_cell(l.label), first_cell(l.labelp),
      second_cell(l.labelp), l.wl, l.nelion, l.gr, l.gs, l.gw,
      common::cell(l.ref), l.nblo, l.nbup, l.iso1, l.x1, l.iso2, l.x2,
      first_cell(l.other1), second_cell(l.other1), first_cell(l.other2),
      second_cell(l.other2), l.dwl, l.dgflog, l.dgammar, l.dgammas,
      l.dgammaw, tail...);
}

}  // namespace

void print_line(const common::LineRecord& line) {
  // A record with wavelength zero prints nothing. A negative wavelength fills the trailing F10.4
  // field with that wavelength again.
  if (line.wl > 0.0) {
    write_line(line);
  } else if (line.wl < 0.0) {
    write_line(line, line.wl);
  }
}

}  // namespace lumora
