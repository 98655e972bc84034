#include "lumora/continuum.h"

#include <cmath>
#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"
#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"

namespace lumora {

namespace {

void read_frequency_record() {
  const std::int32_t ncon = common::read_counted_record(
      continuum_unit, std::span<double>(continuum.confrq));
  if (ncon < 0 || ncon > max_edges)
    refuse("the continuum frequency count " + std::to_string(ncon) +
               " lies outside 0 to 377",
           continuum_unit);
  continuum.ncon = ncon;
}

// The interval bounds must rise strictly, or a width of zero would divide
// the interpolation weights by zero.
void check_edges() {
  for (int i = 0; i < edges.nedge; ++i) {
    if (!(edges.wledge[i] > (i == 0 ? 0.0 : edges.wledge[i - 1])))
      refuse("the edge wavelengths are not positive and increasing (edge " +
                 std::to_string(i + 1) + ")",
             continuum_unit);
  }
}

void unpack(const std::array<double, table_values>& record, NodeTable& table,
            int j) {
  for (int i = 0; i + 1 < edges.nedge; ++i)
    for (int k = 0; k < 3; ++k) table[i][j][k] = record[3 * i + k];
}

}  // namespace

void read_continuum_file() {
  skip_records(continuum_unit, 1);
  edges = read_edge_table(continuum_unit);
  read_frequency_record();
  skip_records(continuum_unit, 1);

  for (int i = 0; i < edges.nedge; ++i) edges.wledge[i] = std::fabs(edges.wledge[i]);
  check_edges();
  for (int i = 0; i + 1 < edges.nedge; ++i) {
    continuum.halfedge[i] = (edges.wledge[i] + edges.wledge[i + 1]) * 0.5;
    const double d = edges.wledge[i + 1] - edges.wledge[i];
    continuum.deledge[i] = d * d * 0.5;
  }

  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    skip_records(continuum_unit, 1);
    common::read_binary(continuum_unit, continuum.qcontabs);
    common::read_binary(continuum_unit, continuum.qcontscat);
    skip_records(continuum_unit, 1);
    unpack(continuum.qcontabs, continuum.contabs, j);
    unpack(continuum.qcontscat, continuum.contscat, j);
  }
  common::close_unit(continuum_unit);
}

void continuum_at(double wave) {
  // The interval search only moves forward; it never passes the last
  // interval (the wavelengths were checked against the last edge).
  int i = continuum.iedge;
  while (i + 2 < edges.nedge && wave >= edges.wledge[i + 1]) ++i;
  continuum.iedge = i;

  // Lagrange weights of the parabola through the interval's left edge,
  // midpoint and right edge.
  const double a = edges.wledge[i];
  const double h = continuum.halfedge[i];
  const double b = edges.wledge[i + 1];
  const double d = continuum.deledge[i];
  const double c1 = (wave - h) * (wave - b) / d;
  const double c2 = (a - wave) * (wave - b) * 2.0 / d;
  const double c3 = (wave - a) * (wave - h) / d;

  const auto& abs = continuum.contabs[i];
  const auto& scat = continuum.contscat[i];
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    varnel7v::optot.acont[j] =
        std::pow(10.0, c1 * abs[j][0] + c2 * abs[j][1] + c3 * abs[j][2]);
    varnel7v::optot.sigmac[j] =
        std::pow(10.0, c1 * scat[j][0] + c2 * scat[j][1] + c3 * scat[j][2]);
  }
}

}  // namespace lumora
