// The continuous opacities of the model: read once from the continuum table
// file (unit 10) as log10 values at three nodes of every interval between
// absorption edges, and interpolated quadratically in wavelength inside the
// current interval.
#pragma once

#include <array>
#include <cstdint>

#include "lumora/edge_table.h"
#include "varnel7v/records/limits.h"

namespace lumora {

inline constexpr int table_values = 3 * max_edges;  // values per depth record

// Per edge interval and depth the three nodes: left edge, midpoint, right
// edge.  Stored interval by interval so that one interval's values for all
// depths lie together.
using NodeTable =
    std::array<std::array<std::array<double, 3>, varnel7v::max_depth>, max_edges>;

struct ContinuumTables {
  std::array<double, max_edges> halfedge{};  // midpoint of interval i, nm
  std::array<double, max_edges> deledge{};   // half its squared width, nm2
  std::int32_t ncon = 0;                     // continuum frequencies (unused)
  std::array<double, max_edges> confrq{};
  std::array<double, table_values> qcontabs{};   // one depth record as read
  std::array<double, table_values> qcontscat{};
  NodeTable contabs{};   // log10 absorption per gram
  NodeTable contscat{};  // log10 scattering per gram
  std::int32_t iedge = 0;  // current interval, 0-based, kept between calls
};

inline ContinuumTables continuum;

// The edge table in force: the continuum table file's, replaced by the
// synthesis file's when that is read.
inline EdgeTable edges;

// Reads the whole continuum table file for the model's
// `nrhox` depths, refusing edge or frequency counts beyond 377 and edges
// that are not positive and increasing; closes unit 10.
void read_continuum_file();

// Sets `acont` and `sigmac` of the record `optot` at `wave` (nm).  The
// interval only advances from the previous call's; `continuum.iedge` = 0
// starts the search afresh.
void continuum_at(double wave);

}  // namespace lumora
