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
// Records read: freq (freq), temp (t); on a new frequency each stores
// freq.waveno = freq / 29979245800.  The column of log10 sigma over the
// temperature nodes at the current energy is kept between calls and
// rebuilt only when freq changes (a frequency that is not a number always
// rebuilds); so are the energy and its column index.
#pragma once

#include <array>
#include <limits>

#include "varnel7v/opacity/cool_tables.h"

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

struct ChopCache {
  PhotodissociationColumn column;
};
inline ChopCache chop_cache;

struct OhopCache {
  PhotodissociationColumn column;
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

// sigma Q (cm2) at the temperature t (K) from a column of these tables.
double photodissociation(const PhotodissociationTables& tables,
                         const PhotodissociationColumn& column, double t);

// j is the 0-based depth index.
double chop(int j);
double ohop(int j);

}  // namespace varnel7v
