// nnn_generator <data dir> <output .cpp>
//
// Computes the packed partition-function table of varnel7v/eos/nnn_table.h
// (374 columns, one per element stage: the partition function at ten
// temperatures and the word of the asymptotic correction), sets the
// reference cells, and writes the table source.  <data dir> is the shared
// data folder holding atomic-levels/.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "constants.h"
#include "elements.h"
#include "output.h"
#include "packing.h"
#include "partition.h"
#include "species.h"
#include "write_file.h"
#include "varnel7v/eos/nnn_table.h"

namespace {

using namespace partition_tables;
using varnel7v::nnn_columns;
using varnel7v::nnn_words;

static_assert(nnn_columns == packed_columns);

// Levels bound by less than this (cm^-1) are left to the run-time
// asymptotic correction: 0.1 eV.
constexpr double asymptotic_cut_cm = 0.1 * cm_per_ev;
// Neutral atoms complete their Rydberg series up to this n; ions down to the
// binding of the asymptotic cut, so that the correction, which takes those
// levels off again when the limit is lowered further, finds them in the table.
constexpr int neutral_n_max = 10;

struct ColumnValues {
  std::array<double, points> u{};  // partition function at points 1..10
  int ip_milli_ev = 0;             // ionization potential, 0.001 eV
  int g = 0;                       // weight of the asymptotic correction
};

// Temperature of point m (1..10) of a stage with ionization potential ip_cm.
double point_temperature(int m, double ip_cm) {
  const double t2000 = ip_cm / cm_per_ev * 2000.0 / 11.0;
  return (m + 0.5) * t2000;
}

ColumnValues compute_column(const Species& s) {
  ColumnValues v;
  const std::vector<Level> levels =
      counted_levels(s, asymptotic_cut_cm, s.stage == 1 ? neutral_n_max : any_n);
  for (int m = 1; m <= points; ++m)
    v.u[m - 1] = partition_function(levels, point_temperature(m, s.ip_cm));
  v.ip_milli_ev = static_cast<int>(std::lround(s.ip_cm / cm_per_ev * 1000.0));
  // Twice the next stage's ground weight; a stage without levels of its own
  // has nothing for the correction to take off.
  if (s.kind != Species::Kind::bare_nucleus && s.level_data) {
    const double g = 2.0 * s.parent_level_g;
    if (g != std::floor(g) || g > 99.0)
      throw std::runtime_error("correction weight of " + species_name(s.z, s.stage) +
                               " not an integer 0..99");
    v.g = static_cast<int>(g);
  }
  return v;
}

// Reference cells: for one column the partition functions at the ten
// points and the correction weight (NaN / -1 where not given), and for H I
// the whole column as packed words.
struct ReferenceColumn {
  int column;
  std::array<double, points> u;
  int g;
  int ip_milli_ev;
};

constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr std::array<double, points> no_u = {none, none, none, none, none,
                                             none, none, none, none, none};
constexpr std::array<std::int32_t, nnn_words> h_i_words = {
    200020001, 200020011, 201620881, 231228281, 378953411, 1359502};

const std::vector<ReferenceColumn>& reference_columns() {
  static const std::vector<ReferenceColumn> columns = {
      {1, {2.0, 2.0, 2.0, 2.001, 2.016, 2.088, 2.312, 2.828, 3.789, 5.341}, 2, 13595},
      {2, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0, -1},
      {3, {1.0, 1.0, 1.0, 1.001, 1.021, 1.124, 1.450, 2.206, 3.630, 5.945}, 4, -1},
      {4, no_u, 2, -1},
      {69, no_u, 0, -1},
      {354, {8.932, 9.227, 9.61, 10.04, 10.53, 11.26, 12.63, 15.2, 19.61, 26.43}, 8, -1},
  };
  return columns;
}

std::string apply_reference(std::vector<ColumnValues>& table) {
  std::ostringstream report;
  char line[200];
  for (const ReferenceColumn& r : reference_columns()) {
    ColumnValues& v = table[r.column - 1];
    const Column c = packed_column(r.column);
    std::snprintf(line, sizeof line, "//   column %d, %s:\n", r.column,
                  species_name(c.z, c.stage).c_str());
    report << line;
    if (!std::isnan(r.u[0])) {
      std::ostringstream computed, deviation;
      for (int m = 0; m < points; ++m) {
        std::snprintf(line, sizeof line, " %.4f", v.u[m]);
        computed << line;
        std::snprintf(line, sizeof line, " %+.2f", 100.0 * (v.u[m] / r.u[m] - 1.0));
        deviation << line;
        v.u[m] = r.u[m];
      }
      report << "//     U computed" << computed.str() << "\n//     off by (%)  "
             << deviation.str() << "\n";
    }
    report << "//    ";
    if (r.g >= 0) {
      std::snprintf(line, sizeof line, " g computed %d, given %d;", v.g, r.g);
      report << line;
      v.g = r.g;
    }
    if (r.ip_milli_ev >= 0) {
      std::snprintf(line, sizeof line, " ionization potential computed %.3f eV, given %.3f eV;",
                    v.ip_milli_ev / 1000.0, r.ip_milli_ev / 1000.0);
      report << line;
      v.ip_milli_ev = r.ip_milli_ev;
    }
    report << "\n";
  }
  return report.str();
}

std::array<std::int32_t, nnn_words> pack_column(const ColumnValues& v) {
  std::array<std::int32_t, nnn_words> w{};
  for (int i = 0; i < 5; ++i) w[i] = pack_pair(v.u[2 * i], v.u[2 * i + 1]);
  w[5] = v.ip_milli_ev * 100 + v.g;
  return w;
}

std::string source_text(const std::vector<std::array<std::int32_t, nnn_words>>& words,
                        const std::string& origins, const std::string& reference_report) {
  std::ostringstream out;
  out << "// Generated by tools/partition_tables (nnn_generator); do not edit.  To\n"
         "// regenerate, see tools/partition_tables/README.md.\n"
         "//\n"
         "// Partition functions at the ten temperature points of each stage: sums\n"
         "// of g exp(-E hc/kT) (hc/k of CODATA 2018) over the levels bound by at\n"
         "// least 0.1 eV below the smaller of the stage's ionization potential and\n"
         "// the level source's own limit, from the NIST ASD (stages I-III, as\n"
         "// extracted by Barklem & Collet 2016) and CHIANTI 10.1 level lists,\n"
         "// completed hydrogenically (neutral atoms up to n = 10, ions down to the\n"
         "// 0.1 eV binding); one-electron ions analytic; a stage without a list\n"
         "// takes the levels of an isoelectronic ion, energies scaled by the ratio\n"
         "// of the stages.  Word 6: the ionization potential and twice the next\n"
         "// stage's ground-level weight (0 for a bare nucleus and for a stage with\n"
         "// no levels known).\n"
         "// Level sources of the columns that differ from a plain list:\n"
      << origins
      << "//\n"
         "// Reference cells, written as given; the computed cells before that:\n"
      << reference_report
      << "\n#include \"varnel7v/eos/nnn_table.h\"\n\n"
         "namespace varnel7v {\n\n"
         "const std::array<std::array<std::int32_t, nnn_words>, nnn_columns> nnn = {{\n";
  for (int column = 1; column <= nnn_columns; ++column) {
    const Column c = packed_column(column);
    out << "    {{";
    for (int i = 0; i < nnn_words; ++i) out << (i ? ", " : "") << words[column - 1][i];
    out << "}},  // " << column << " " << species_name(c.z, c.stage)
        << (c.read ? "" : " (not read)") << "\n";
  }
  out << "}};\n\n}  // namespace varnel7v\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nnn_generator <data dir> <output .cpp>\n");
    return 2;
  }
  try {
    const DataFolder data(argv[1]);
    std::vector<ColumnValues> table;
    std::string origins;
    for (int column = 1; column <= nnn_columns; ++column) {
      const Column c = packed_column(column);
      const Species s = data.species(c.z, c.stage);
      if (s.origin.find(" list") == std::string::npos)
        origins += "//   " + species_name(c.z, c.stage) + ": " + s.origin + "\n";
      table.push_back(compute_column(s));
    }
    const std::string reference_report = apply_reference(table);
    std::vector<std::array<std::int32_t, nnn_words>> words;
    for (int column = 1; column <= nnn_columns; ++column) {
      const ColumnValues& v = table[column - 1];
      for (int m = 0; m < points; ++m)
        if (v.u[m] < 1.0 || (m > 0 && v.u[m] < v.u[m - 1]))
          throw std::runtime_error("column " + std::to_string(column) +
                                   " below 1 or falling with temperature");
      words.push_back(pack_column(v));
    }
    if (words[0] != h_i_words) throw std::runtime_error("H I does not pack to its words");
    std::fputs(reference_report.c_str(), stdout);
    generated_source::write_file(argv[2], source_text(words, origins, reference_report));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nnn_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
