/*
 * Writes the spectrum program's own lines to the listing unit, each through a fixed Fortran-style
 * layout held in this file. The header echo and the line counts write their arguments as passed.
 * print_grid reads the grid and the surface mode straight from the records, so it prints whatever
 * those records hold when it is called.
 */
#include "lumora/listing.h"

#include <span>

#include "common/text_io.h"
#include "lumora/trash.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/mus.h"

namespace lumora {

namespace {

const common::Layout header_layout{
    R"(" WLBEG=",F10.4,"   RESOLU=",F10.1,"   WLEND=",F10.4,"   LENGTH=",I6,"   NRHOX=",I2)"};
const common::Layout grid_layout{"I10,3F13.4"};
const common::Layout flux_layout{R"(" SURFACE FLUX")"};
const common::Layout intensity_layout{R"(" SURFACE INTENSITY",I3)"};
const common::Layout angle_layout{"20F6.3"};
const common::Layout page_layout{R"("1")"};
const common::Layout count_layout{"3I10"};

}  // namespace

void echo_synthesis_header(const SynthesisHeader& h) {
  common::write_text(listing_unit, header_layout, h.wlbeg, h.resolu, h.wlend,
                     h.length, h.n);
}

void print_grid() {
  using varnel7v::freset;
  common::write_text(listing_unit, grid_layout, freset.numnu, freset.deltaw,
                     freset.wbegin, trash.wlend);
  // Mode 1 writes only the flux title. Mode 2 writes the direction count, then only the first nmu
  // angles as F6.3 fields. Any other mode writes the grid line alone.
  if (varnel7v::if_.ifsurf == 1) {
    common::write_text(listing_unit, flux_layout);
  } else if (varnel7v::if_.ifsurf == 2) {
    const std::int32_t nmu = varnel7v::mus.nmu;
    common::write_text(listing_unit, intensity_layout, nmu);
    common::write_text(listing_unit, angle_layout,
                       std::span<const double>(varnel7v::mus.angle.data(),
                                               static_cast<std::size_t>(nmu)));
  }
}

void print_page_mark() { common::write_text(listing_unit, page_layout); }

void print_line_count(std::int32_t nlines, std::int32_t n10,
                      std::int32_t n910) {
  common::write_text(listing_unit, count_layout, nlines, n10, n910);
}

}  // namespace lumora
