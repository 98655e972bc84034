// Photodissociation of CH and OH, members of the COOL group.
//
// chop(j) and ohop(j) return the photodissociation cross-section of the
// molecule at the current frequency and the temperature of depth j, times
// its partition function (cm2):
//   sigma(E, T) Q(T),  E = h nu in eV = waveno / 8065.479,
// with log10 sigma interpolated linearly in E between the 0.1 eV columns of
// crossch (CH, 2.0 to 10.5 eV) or crossoh (OH, 2.1 to 15.0 eV) and then
// linearly in T between the 500 K nodes, and Q linearly in T between the
// 200 K nodes of partch or partoh (cool_tables.h).  The caller multiplies
// by the number density over partition function and the stimulated-
// emission factor; the absorption has no source-function term of its own.
// The energy of a column is formed in binary32: n times the binary32 value
// of 0.1 (plus 2.0 for OH), so E at a column is not the decimal n / 10.
// Both are 0 for T >= 9000 K and outside the tables' energies: CH below
// 2.0 eV or from 10.5 eV on, OH below 2.1 eV or from 15.0 eV on.  Below
// 1000 K (partition function) and 2000 K (cross-section) the first
// interval is extrapolated linearly.  The cross-sections rest on a model
// below the 0 K thresholds (CH 3.5 eV, OH 4.7 eV), uncertain there by a
// factor of ten or more (cool_tables.h).
//
// Records read: freq (freq), temp (t, itemp), rhox (nrhox); on a new
// frequency each stores freq.waveno = freq / 29979245800.  The column of
// log10 sigma over the temperature nodes at the current energy is kept
// between calls and rebuilt only when freq changes (a frequency that is not
// a number always rebuilds); so are the energy and its column index.  The
// depths' places in the temperature grids and their partition functions
// are kept and recomputed only when itemp (or nrhox) changes; a depth
// beyond nrhox is worked out afresh at each call.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "varnel7v/opacity/cool_tables.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

// The energy column of the last frequency seen.
struct PhotodissociationColumn {
  // The frequency of the column (Hz); NaN before the first call, so that
  // no frequency, 0 included, finds a column it did not build.
  double freq1 = std::numeric_limits<double>::quiet_NaN();
  double evolt = 0.0;  // photon energy, eV
  int n = 0;           // column index (1-based); outside the table: no absorption
  double en = 0.0;     // energy of column n, eV (binary32 arithmetic)
  // log10 sigma at evolt on the temperature nodes (built only when n is in
  // the table).
  std::array<double, cross_nt> cross{};
};

// A depth's place in the temperature grids: the node of the cross-section
// and the partition function there.
struct PhotodissociationDepth {
  bool hot = false;   // T >= 9000 K: no absorption
  int it = 1;         // cross-section node below T (1-based; 1 below the grid)
  double dt = 0.0;    // T minus that node's temperature, K
  double part = 0.0;  // partition function
};

// What a molecule keeps: the column of the last frequency and the depths
// of the temperature structure that model holds.
struct PhotodissociationKeep {
  PhotodissociationColumn column;
  detail::ModelKey model;
  std::array<PhotodissociationDepth, max_depth> depth{};
};

struct ChopCache {
  PhotodissociationKeep keep;
};
inline ChopCache chop_cache;

struct OhopCache {
  PhotodissociationKeep keep;
};
inline OhopCache ohop_cache;

// One molecule's tables and the energy of their column index n:
// E = (n + offset) / 10 eV, n = first..last readable (column n + 1 is the
// upper neighbour).
struct PhotodissociationTables {
  const double (*cross)[cross_nt];  // [n - 1][it]
  const double* part;               // [it]
  int offset;                       // tenths of an eV, whole eV
  int first, last;
};
extern const PhotodissociationTables ch_tables;
extern const PhotodissociationTables oh_tables;

// The energy column at the frequency freq (Hz).
PhotodissociationColumn photodissociation_column(const PhotodissociationTables& tables,
                                                 double freq);

// The place of the temperature t (K) in these tables' grids.
PhotodissociationDepth photodissociation_depth(const PhotodissociationTables& tables, double t);

// sigma Q (cm2) at a depth from the column of the current frequency.
double photodissociation(const PhotodissociationTables& tables,
                         const PhotodissociationColumn& column,
                         const PhotodissociationDepth& depth);

// j is the depth (1..nrhox); a depth outside 1..99 ends the run with a
// diagnostic.
double chop(std::int32_t j);
double ohop(std::int32_t j);

}  // namespace varnel7v
