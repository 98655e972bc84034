/*
 * Reads the continuum table file on unit 10 in a fixed record order: a skipped record, the edge
 * table, the frequency record, another skipped record, then four records per depth. The middle two
 * of those four hold absorption and scattering. Per interval it precomputes the midpoint and the
 * half squared width. set_continuum combines these with the interval that edge_interval finds to
 * evaluate, at each depth, the quadratic through three log10 nodes and raise ten to it.
 */
#include "lumora/continuum.h"

#include <cmath>
#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"
#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"

namespace lumora {

namespace {

void read_frequency_record(ContinuumTables& t) {
  const std::int32_t ncon = common::read_counted_record(
      continuum_unit, std::span<double>(t.confrq));
  // A negative or over-large count is refused before it is kept.
  if (ncon < 0 || ncon > max_edges)
    refuse("the continuum frequency count " + std::to_string(ncon) +
               " lies outside 0 to 377",
           continuum_unit);
  t.ncon = ncon;
}

// The interval bounds must rise strictly, or a width of zero would divide
// the interpolation weights by zero.
void check_edges(const EdgeTable& edges) {
  for (int i = 0; i < edges.nedge; ++i) {
    // The first edge is compared with 0, so it must be positive too; the negated test also refuses
    // NaN.
    if (!(edges.wledge[i] > (i == 0 ? 0.0 : edges.wledge[i - 1])))
      refuse("the edge wavelengths are not positive and increasing (edge " +
                 std::to_string(i + 1) + ")",
             continuum_unit);
  }
}

// Value 3(i-1)+k of a depth record is node k of interval i.
void unpack(const std::array<double, table_values>& record,
            ContinuumTables& t, std::vector<std::array<double, 3>>& table,
            int j) {
  // Only nedge - 1 intervals exist, so later values of the record are ignored. Example: nedge = 4
  // takes record[0] to record[8] for three intervals.
  for (int i = 0; i + 1 < t.edges.nedge; ++i)
    for (int k = 0; k < 3; ++k) table[i * t.nrhox + j][k] = record[3 * i + k];
}

}  // namespace

ContinuumTables read_continuum_file(int nrhox) {
  ContinuumTables t;
  skip_records(continuum_unit, 1);
  t.edges = read_edge_table(continuum_unit);
  read_frequency_record(t);
  skip_records(continuum_unit, 1);

  EdgeTable& edges = t.edges;
  // Negative wavelengths in the file count by their magnitude, and the order check comes after
  // this.
  for (int i = 0; i < edges.nedge; ++i) edges.wledge[i] = std::fabs(edges.wledge[i]);
  check_edges(edges);
  for (int i = 0; i + 1 < edges.nedge; ++i) {
    t.halfedge[i] = (edges.wledge[i] + edges.wledge[i + 1]) * 0.5;
    const double d = edges.wledge[i + 1] - edges.wledge[i];
    // Example: edges at 100 and 120 nm give halfedge 110 and deledge 200. deledge is the shared
    // denominator of the three Lagrange weights in set_continuum.
    t.deledge[i] = d * d * 0.5;
  }

  t.nrhox = nrhox;
  const std::size_t nodes = static_cast<std::size_t>(edges.nedge - 1) * nrhox;
  t.contabs.resize(nodes);
  t.contscat.resize(nodes);
  // One depth's two records as read.
  std::array<double, table_values> qcontabs{}, qcontscat{};
  // Four records per depth: one skipped, absorption, scattering, one skipped. The reads must
  // follow this order or later depths take the wrong records.
  for (int j = 0; j < nrhox; ++j) {
    skip_records(continuum_unit, 1);
    common::read_binary(continuum_unit, qcontabs);
    common::read_binary(continuum_unit, qcontscat);
    skip_records(continuum_unit, 1);
    unpack(qcontabs, t, t.contabs, j);
    unpack(qcontscat, t, t.contscat, j);
  }
  common::close_unit(continuum_unit);
  return t;
}

int edge_interval(const EdgeTable& bounds, double wave, int from) {
  // Never past the last interval: the wavelengths were checked against
  // the last edge.
  int i = from;
  while (i + 2 < bounds.nedge && wave >= bounds.wledge[i + 1]) ++i;
  return i;
}

void set_continuum(const ContinuumTables& tables, const EdgeTable& bounds,
                   int i, double wave, const PointColumns& point) {
  // Lagrange weights of the parabola through the interval's left edge,
  // midpoint and right edge.
  const double a = bounds.wledge[i];
  const double h = tables.halfedge[i];
  const double b = bounds.wledge[i + 1];
  const double d = tables.deledge[i];
  // At wave = h the weights are 0, 1, 0, so the midpoint node is returned; at wave = a, c1 is 1
  // and the others are 0.
  const double c1 = (wave - h) * (wave - b) / d;
  const double c2 = (a - wave) * (wave - b) * 2.0 / d;
  const double c3 = (wave - a) * (wave - h) / d;

  const int n = tables.nrhox;
  // One interval's depths sit together from i * n, and stride spaces the depth values within the
  // point's columns.
  const std::array<double, 3>* abs = &tables.contabs[i * n];
  const std::array<double, 3>* scat = &tables.contscat[i * n];
  for (int j = 0; j < n; ++j) {
    point.acont[j * point.stride] =
        std::pow(10.0, c1 * abs[j][0] + c2 * abs[j][1] + c3 * abs[j][2]);
    point.sigmac[j * point.stride] =
        std::pow(10.0, c1 * scat[j][0] + c2 * scat[j][1] + c3 * scat[j][2]);
  }
}

}  // namespace lumora
