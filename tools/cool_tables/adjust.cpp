/*
 * Moves generated tables onto fixed reference cells so those cells hold the reference values
 * exactly. The rest of each table follows them smoothly. Each adjustment first appends to the
 * shared Report how far every computed cell lies from its reference, in dex or as a ratio. It then
 * adds a correction weighted by the raised-cosine taper, and finally overwrites the reference
 * cells with the reference values. The partition function gets a multiplicative factor that is
 * linear in T, while the logarithmic grids get additive residuals.
 */
#include "adjust.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace cool_gen {
namespace {

// Formats into a fixed 256-byte buffer; snprintf truncates any longer report line rather than
// overflowing.
std::string format(const char* fmt, auto... args) {
  char line[256];
  std::snprintf(line, sizeof line, fmt, args...);
  return line;
}

// Cells at or below this are "no data" in the cross-section tables.
constexpr double no_data = -99.0;

}  // namespace

double taper(int column, int full, int zero) {
  // t is the fraction of the way from `full` to `zero`, so the taper works in either column
  // direction; for taper(2, 1, 3), t = 0.5 and the weight is 0.5.
  const double t = static_cast<double>(column - full) / static_cast<double>(zero - full);
  if (t <= 0.0) return 1.0;
  if (t >= 1.0) return 0.0;
  return 0.5 * (1.0 + std::cos(std::numbers::pi * t));
}

std::vector<double> adopted_partition(const MolecularPartition& q, const PartitionEnds& ends,
                                      const std::string& name, Report& report) {
  constexpr int n = 41;
  std::vector<double> table(n);
  // The 41 nodes run from 1000 K to 9000 K in 200 K steps.
  for (int it = 0; it < n; ++it) table[it] = q(1000.0 + 200.0 * it);
  const double f_first = ends.at_1000 / table.front();
  const double f_last = ends.at_9000 / table.back();
  // The dex figure is -log10(f), the data minus the reference.
  report.push_back(
      format("%s at 1000 K: Barklem & Collet %.3f, reference %.3f, "
             "data/reference %.4f (%+.4f dex)",
             name.c_str(), table.front(), ends.at_1000, 1.0 / f_first, -std::log10(f_first)));
  report.push_back(
      format("%s at 9000 K: Barklem & Collet %.3f, reference %.3f, "
             "data/reference %.4f (%+.4f dex)",
             name.c_str(), table.back(), ends.at_9000, 1.0 / f_last, -std::log10(f_last)));
  report.push_back(format("%s factor linear in T: %.6f at 1000 K to %.6f at 9000 K", name.c_str(),
                          f_first, f_last));
  // The factor moves from f_first at 1000 K to f_last at 9000 K; at it = 20 (5000 K) it is their
  // mean.
  for (int it = 0; it < n; ++it) table[it] *= f_first + (f_last - f_first) * (200.0 * it) / 8000.0;
  // Setting the ends directly cancels any rounding left by the multiplication.
  table.front() = ends.at_1000;
  table.back() = ends.at_9000;
  return table;
}

Grid adopted_cia(const CollisionInducedAbsorption& data, const CiaCells& cells,
                 const std::string& name, Report& report) {
  constexpr int columns = 81, last = columns - 1, nt = cia_temperatures;
  Grid g(columns, std::vector<double>(nt));
  // Column 0 is skipped here and is only filled with the floor later.
  for (int c = 1; c < columns; ++c)
    for (int it = 0; it < nt; ++it) g[c][it] = data.log10_cm5(it, 250.0 * c);

  report.push_back(format(
      "%s 0 cm-1: the floor %.3f, not data (alpha vanishes as "
      "nu^2 there); the data's first point, %.0f cm-1, gives "
      "%.3f (1000 K) .. %.3f (7000 K)",
      name.c_str(), cells.column_0, data.first_wavenumber(),
      data.log10_cm5(0, data.first_wavenumber()), data.log10_cm5(nt - 1, data.first_wavenumber())));
  std::vector<double> r250(nt);
  for (int it = 0; it < nt; ++it) {
    // Each temperature node keeps its own residual for the 250 cm-1 column.
    r250[it] = cells.column_250 - g[1][it];
    report.push_back(
        format("%s 250 cm-1, %d K: data %.3f, reference %.3f, data - "
               "reference %+.3f dex",
               name.c_str(), 1000 * (it + 1), g[1][it], cells.column_250, -r250[it]));
  }
  const double r_cold = cells.last_1000 - g[last][0];
  const double r_hot = cells.last_7000 - g[last][nt - 1];
  report.push_back(
      format("%s 20000 cm-1, 1000 K: data %.3f, reference %.3f, data - "
             "reference %+.3f dex",
             name.c_str(), g[last][0], cells.last_1000, -r_cold));
  report.push_back(
      format("%s 20000 cm-1, 7000 K: data %.3f, reference %.3f, data - "
             "reference %+.3f dex",
             name.c_str(), g[last][nt - 1], cells.last_7000, -r_hot));

  for (int c = 1; c < columns; ++c) {
    for (int it = 0; it < nt; ++it) {
      // The 20000 cm-1 residual is interpolated linearly over the node index, from the 1000 K
      // value to the 7000 K value.
      const double r_last = r_cold + (r_hot - r_cold) * it / (nt - 1);
      // The first taper weights column 1 fully, column 2 (500 cm-1) by half, and column 3 by zero;
      // the second is full at column 80 and zero at column 60.
      g[c][it] += taper(c, 1, 3) * r250[it] + taper(c, last, last - 20) * r_last;
    }
  }
  // Overwriting after the tapering keeps the reference cells exact whatever the correction gave.
  for (int it = 0; it < nt; ++it) {
    g[0][it] = cells.column_0;
    g[1][it] = cells.column_250;
  }
  g[last][0] = cells.last_1000;
  g[last][nt - 1] = cells.last_7000;
  return g;
}

Grid transposed(const std::vector<std::vector<double>>& rows) {
  // Takes the column count from the first row, so rows must be non-empty.
  Grid g(rows.front().size(), std::vector<double>(rows.size()));
  for (std::size_t it = 0; it < rows.size(); ++it)
    for (std::size_t n = 0; n < rows[it].size(); ++n) g[n][it] = rows[it][n];
  return g;
}

Grid adopted_crossch(const std::vector<std::vector<double>>& rows, Report& report) {
  Grid g = transposed(rows);
  const int columns = static_cast<int>(g.size());
  const int nt = static_cast<int>(g.front().size());
  // Residuals of the two reference columns at the first and last node.
  double r[2][2] = {};
  for (const CrossCell& cell : crossch_cells) {
    const double computed = g[cell.column][cell.it];
    report.push_back(
        format("crossch %.1f eV, %d K: model %.3f, reference %.3f, "
               "model - reference %+.3f dex",
               0.1 * (cell.column + 1), 2000 + 500 * cell.it, computed, cell.value,
               computed - cell.value));
    // The first index is the column's offset from the first reference cell's column; the second is
    // 0 for the first node and 1 for any other.
    r[cell.column - crossch_cells[0].column][cell.it == 0 ? 0 : 1] = cell.value - computed;
  }
  const int low = crossch_cells[0].column, high = low + 1;
  for (int c = 0; c < columns; ++c) {
    const int k = c <= low ? 0 : 1;
    // Columns up to `low` use the low column's residual, fading to zero five columns below it;
    // higher columns use the high column's residual.
    const double w = c <= low ? taper(c, low, low - 5) : taper(c, high, high + 5);
    if (w == 0.0) continue;
    for (int it = 0; it < nt; ++it) {
      // No-data cells are left as they are, so the sentinel survives the correction.
      if (g[c][it] <= no_data) continue;
      g[c][it] += w * (r[k][0] + (r[k][1] - r[k][0]) * it / (nt - 1));
    }
  }
  for (const CrossCell& cell : crossch_cells) g[cell.column][cell.it] = cell.value;
  return g;
}

}  // namespace cool_gen
