/*
 * Maps residuals to printer-plot columns and writes one listing row per point. make_plot_scale
 * fixes a linear map once from the card's r1 and r101; each row then turns its residual into a
 * column and a count of thousandths.
 */
#include "lumora/plot.h"

#include <array>
#include <cmath>
#include <limits>

#include "common/text_io.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/records/arrays.h"
#include "varnel7v/records/text_cell.h"

namespace lumora {

namespace {

constexpr int plot_columns = 101;

const common::Layout row_layout{R"(" ",I5,F11.4,I7,101A1)"};


}  // namespace

PlotScale make_plot_scale(const ControlCard& card) {
  PlotScale s;
  // The 1.5 offset makes truncation round to the nearest column. With r1 0 and r101 1, a residual
  // of 0 gives 1.5 (column 1), 0.5 gives 51.5 (column 51), and 1 gives 101.5 (column 101).
  s.slope = 100.0 / (card.r101 - card.r1);
  s.origin = 1.5 - card.r1 * s.slope;
  return s;
}

std::int32_t plot_column(double resid, const PlotScale& scale) {
  const double x = resid * scale.slope + scale.origin;
  if (std::isnan(x)) return 0;
  if (x >= plot_columns) return plot_columns;
  if (x < 1.0) return 1;
  return static_cast<std::int32_t>(x);
}

std::int32_t residual_permille(double resid) {
  const double x = resid * 1000.0 + 0.5;
  constexpr double limit = 2147483648.0;  // 2^31
  // The negated test also catches NaN, since every comparison with NaN is false.
  if (!(x > -limit && x < limit)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x);
}

void print_plot_row(std::int32_t nu, double wave, double resid,
                    const PlotScale& scale) {
  // The row's plot columns: blank but for the residual's.
  std::array<varnel7v::text_cell, plot_columns> aplot =
      varnel7v::filled<varnel7v::text_cell, plot_columns>(varnel7v::blank_cell);
  const std::int32_t iplot = plot_column(resid, scale);
  if (iplot > 0) aplot[iplot - 1] = varnel7v::make_cell("X");
  common::write_text(listing_unit, row_layout, nu, wave,
                     residual_permille(resid), aplot);
}

}  // namespace lumora
