/*
 * Computes the CH and OH photodissociation opacity at one model depth from tables of base-10
 * logarithms of cross-sections over photon energy and temperature, scaled by an interpolated
 * partition function. photodissociation_column does the per-frequency part, interpolating in
 * energy at every temperature node. photodissociation_depth does the per-depth part: the partition
 * function and the temperature node. photodissociation then interpolates the column in
 * temperature. chop and ohop keep both parts in per-molecule caches and rebuild them when the
 * frequency or the model changes.
 */
#include "varnel7v/opacity/chop.h"

#include <cmath>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/index_checks.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

// Offsets are in tenths of an eV, so OH's energy columns start 2 eV above CH's.
const PhotodissociationTables ch_tables{crossch, partch, 0, 20, 104};
const PhotodissociationTables oh_tables{crossoh, partoh, 20, 1, 129};

namespace {

// Above this temperature (K) neither molecule absorbs.
constexpr double hottest = 9000.0;

double molecule(const char* name, PhotodissociationKeep& kept,
                const PhotodissociationTables& tables, int j) {
  detail::check_index(name, "depth", j, 1, max_depth);
  const int nrhox = detail::depth_count();
  // The negated equality also recomputes on every call while the frequency is NaN; the freq
  // record's waveno is rewritten at the same time.
  if (!(freq.freq == kept.column.freq1)) {
    kept.column = photodissociation_column(tables, freq.freq);
    freq.waveno = freq.freq / constants::c_light;
  }
  // Per-depth parts are rebuilt for all nrhox depths together; a depth j beyond nrhox is computed
  // fresh on each call and never stored.
  if (kept.model.stale(nrhox)) {
    for (int k = 0; k < nrhox; ++k) kept.depth[k] = photodissociation_depth(tables, temp.t[k]);
    kept.model.fill(nrhox);
  }
  // The kept places cover the model's depths only.
  if (j > nrhox)
    return photodissociation(tables, kept.column, photodissociation_depth(tables, temp.t[j - 1]));
  return photodissociation(tables, kept.column, kept.depth[j - 1]);
}

}  // namespace

PhotodissociationColumn photodissociation_column(const PhotodissociationTables& tables,
                                                 double frequency) {
  PhotodissociationColumn c;
  c.freq1 = frequency;
  const double waveno = frequency / constants::c_light;
  c.evolt = waveno / constants::wavenumbers_per_ev;
  // In double, clamped one step beyond the readable columns on either side,
  // so that NaN, infinities and far energies come out as "outside".
  c.n = clamped_trunc(c.evolt * 10.0 - tables.offset, tables.first - 1, tables.last + 1);
  // Whole eV of the offset added in binary32 too (exact).
  c.en =
      static_cast<double>(static_cast<float>(c.n) * 0.1f + static_cast<float>(tables.offset / 10));
  // Bin n interpolates between cross[n-1] and cross[n]; for example, OH at 3.05 eV gives n = 10,
  // en = 3.0 eV and an energy weight of 0.5.
  if (c.n >= tables.first && c.n <= tables.last) {
    const double* lo = tables.cross[c.n - 1];
    const double* hi = tables.cross[c.n];
    for (int it = 0; it < cross_nt; ++it)
      c.cross[it] = lo[it] + (hi[it] - lo[it]) * (c.evolt - c.en) / 0.1;
  }
  return c;
}

PhotodissociationDepth photodissociation_depth(const PhotodissociationTables& tables, double t) {
  PhotodissociationDepth d;
  d.hot = t >= hottest;
  // Partition function, 200 K nodes from 1000 K.
  int it = clamped_trunc((t - 1000.0) / 200.0 + 1.0, 1, part_nt - 1);
  // Example: t = 1450 K gives it = 3, tn = 1400 K and a weight of 50/200; the clamp keeps it+1
  // inside the table and extrapolates beyond its ends.
  double tn = it * 200 + 800;
  d.part = tables.part[it - 1] + (tables.part[it] - tables.part[it - 1]) * (t - tn) / 200.0;
  // Cross-section, 500 K nodes from 2000 K.
  d.it = clamped_trunc((t - 2000.0) / 500.0 + 1.0, 1, cross_nt - 1);
  // Example: t = 3200 K gives d.it = 3, tn = 3000 K and dt = 200; the temperature interpolation
  // waits for the column in photodissociation.
  tn = d.it * 500 + 1500;
  d.dt = t - tn;
  return d;
}

double photodissociation(const PhotodissociationTables& tables,
                         const PhotodissociationColumn& column,
                         const PhotodissociationDepth& depth) {
  // The clamping to first-1 and last+1 in photodissociation_column makes this test catch every
  // energy outside the readable columns.
  if (depth.hot || column.n < tables.first || column.n > tables.last) return 0.0;
  const int it = depth.it;
  const double c =
      column.cross[it - 1] + (column.cross[it] - column.cross[it - 1]) * depth.dt / 500.0;
  // The interpolated value is a base-10 logarithm, so the result is 10^c times the partition
  // function.
  return std::exp(c * constants::ln10) * depth.part;
}

// Each molecule keeps its own cache, so alternating chop and ohop calls do not force each other's
// caches to be rebuilt.
double chop(std::int32_t j) { return molecule("chop", chop_cache.keep, ch_tables, j); }
double ohop(std::int32_t j) { return molecule("ohop", ohop_cache.keep, oh_tables, j); }

}  // namespace varnel7v
