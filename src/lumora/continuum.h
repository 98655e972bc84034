// The continuous opacities of the model: read once from the continuum table
// file (unit 10) as log10 values at three nodes of every interval between
// absorption edges, and interpolated quadratically in wavelength inside the
// interval that holds a wavelength.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumora/edge_table.h"
#include "lumora/point_columns.h"

namespace lumora {

inline constexpr int table_values = 3 * max_edges;  // values per depth record

struct ContinuumTables {
  // The continuum table file's edge table, wavelengths made positive.
  EdgeTable edges;
  std::array<double, max_edges> halfedge{};  // midpoint of interval i, nm
  std::array<double, max_edges> deledge{};   // half its squared width, nm2
  std::int32_t ncon = 0;                     // continuum frequencies (unused)
  std::array<double, max_edges> confrq{};
  // Per edge interval and depth the three nodes (left edge, midpoint,
  // right edge) of log10 absorption and scattering per gram, interval by
  // interval: element [i * nrhox + j] is interval i + 1, depth j + 1.
  int nrhox = 0;
  std::vector<std::array<double, 3>> contabs;
  std::vector<std::array<double, 3>> contscat;
};

// Reads the whole continuum table file for the model's `nrhox` depths,
// refusing edge or frequency counts beyond 377 and edges that are not
// positive and increasing; closes unit 10.
ContinuumTables read_continuum_file(int nrhox);

// The 0-based edge interval that holds `wave`: the search advances from
// interval `from` while `wave` lies at or beyond the interval's right edge,
// never past the last interval, and never moves back.  For wavelengths
// taken in rising order, each searched from the interval found for the one
// before, every result is the one a search from the first interval finds.
int edge_interval(const EdgeTable& bounds, double wave, int from);

// Sets `acont` and `sigmac` of the point's columns at `wave` (nm) in
// interval `i` of `bounds` (the edge table in force), from the quadratic
// through the interval's three nodes.
void set_continuum(const ContinuumTables& tables, const EdgeTable& bounds,
                   int i, double wave, const PointColumns& point);

}  // namespace lumora
