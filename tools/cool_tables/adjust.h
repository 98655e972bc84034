// The generated tables, adjusted onto their reference cells, and the
// report of how far the computed cells lay from each reference cell.
#pragma once

#include <string>
#include <vector>

#include "cia.h"
#include "partition.h"
#include "reference_cells.h"

namespace cool_gen {

// [column][temperature node], as the library stores the tables.
using Grid = std::vector<std::vector<double>>;

// Lines of the distance report, collected by the adjustments.
using Report = std::vector<std::string>;

// Weight of a raised-cosine taper over the columns: 1 at `full` and on the
// far side of it, 0 at `zero` and beyond, with zero slope at both ends.
double taper(int column, int full, int zero);

// Q(T) at 1000 + 200 it K, it = 0..40, times the factor a + b T that makes
// both end cells exactly the reference values.
std::vector<double> adopted_partition(const MolecularPartition& q, const PartitionEnds& ends,
                                      const std::string& name, Report& report);

// The collision-induced table on 0..20000 cm-1 by 250 and 1000..7000 K:
// the data, then the reference cells with their residuals tapered into
// the neighbouring columns: the 250 cm-1 residual (per temperature) to 0 at
// 750 cm-1; the 20000 cm-1 residual, linear in T between its two reference
// temperatures, to 0 at 15000 cm-1.  The wavenumber 0 column is the floor.
Grid adopted_cia(const CollisionInducedAbsorption& data, const CiaCells& cells,
                 const std::string& name, Report& report);

// The CH cross-sections with the four reference cells: the residual of each
// of the two reference columns, linear in T between 2000 and 9000 K, tapered
// to 0 five columns (0.5 eV) away on its own side.
Grid adopted_crossch(const std::vector<std::vector<double>>& rows, Report& report);

// Rows [it][n] turned into the library's [n][it].
Grid transposed(const std::vector<std::vector<double>>& rows);

}  // namespace cool_gen
