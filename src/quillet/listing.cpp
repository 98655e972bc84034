/*
 * Writes the listing on unit 6: the header block, the grid summary and one row per grid point.
 * Each writer builds its layout once as a function-static. A row without a residual uses a layout
 * with asterisks in the residual field, so the columns keep their width.
 */
#include "quillet/listing.h"

#include <array>
#include <span>
#include <string>

#include "common/text_io.h"
#include "quillet/residual.h"

namespace quillet {

namespace {

constexpr int plot_columns = 101;

// The plot columns, 4-byte text cells, all blank: the rows carry no plot.
using PlotColumns = std::array<std::array<char, 4>, plot_columns>;
// Built once on first use and shared by every row.
const PlotColumns& aplot() {
  static const PlotColumns blank = [] {
    PlotColumns cells;
    for (auto& c : cells) c.fill(' ');
    return cells;
  }();
  return blank;
}

}  // namespace

void print_header(const SpectrumHeader& h) {
  static const common::Layout title{
      R"(" TEFF",F7.0,"   GRAV",F7.3,/," TITLE ",74A1)"};
  static const common::Layout directions{"I4,20F6.3"};
  common::write_text(listing_unit, title, h.teff, h.glog, h.title);
  // Only the first nmu cosines are listed, though the header holds 20.
  common::write_text(listing_unit, directions, h.nmu,
                     std::span<const double>(h.xmu.data(), h.nmu));
}

void print_grid(const SpectrumHeader& h, const Grid& grid) {
  static const common::Layout layout{"2F12.5,F12.1,F12.5"};
  common::write_text(listing_unit, layout, h.wbegin, grid.wend, h.resolu,
                     grid.vstep);
}

void print_row(std::int32_t iwl, double wave,
               std::optional<std::int32_t> iresid) {
  static const common::Layout layout{R"(" ",I5,F11.4,I7,101A1)"};
  // unfit_field(7) puts a quoted literal of seven asterisks where I7 stands, so the row keeps its
  // width.
  static const common::Layout unfit{R"(" ",I5,F11.4,)" + unfit_field(7) +
                                    ",101A1"};
  if (iresid) {
    common::write_text(listing_unit, layout, iwl, wave, *iresid, aplot());
  } else {
    common::write_text(listing_unit, unfit, iwl, wave, aplot());
  }
}

}  // namespace quillet
