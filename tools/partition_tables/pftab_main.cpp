// pftab_generator <data dir> <output .cpp>
//
// Computes the iron-group partition-function table of
// varnel7v/eos/pftab_table.h (Ca..Ni, stages I..X, 56 temperatures, 7
// lowerings), sets the reference cells, and writes the table source.
// <data dir> is the shared data folder holding atomic-levels/.
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements.h"
#include "output.h"
#include "partition.h"
#include "species.h"
#include "write_file.h"
#include "varnel7v/eos/pftab_table.h"

namespace {

using namespace partition_tables;
using varnel7v::pftab_elements;
using varnel7v::pftab_lowerings;
using varnel7v::pftab_stages;
using varnel7v::pftab_temperatures;

constexpr int first_z = 20;  // calcium
// Highest principal quantum number of the hydrogenic completion.
constexpr int completion_n_max = 8;
// Half-width in log10 T over which a reference cell's ratio to the computed
// value is carried to the computed cells of its column.
constexpr double blend_dex = 0.5;

using Column = std::array<double, pftab_lowerings>;
using Table = std::array<std::array<std::array<Column, pftab_temperatures>, pftab_stages>,
                         pftab_elements>;

// log10 T of temperature point k (0-based).
double log_temperature(int k) {
  if (k < 20) return 3.32 + 0.02 * k;
  if (k < 30) return 3.70 + 0.03 * (k - 19);
  return 4.00 + 0.05 * (k - 29);
}

// Lowering of column l (0-based), cm^-1.
double lowering_cm(int l) { return 500.0 * (1 << l); }

// Reference rows: every lowering column of one element stage at one
// temperature point (1-based).
struct ReferenceRow {
  int z, stage, point;
  Column value;
};

Column same(double v) {
  Column c;
  c.fill(v);
  return c;
}

const std::vector<ReferenceRow>& reference_rows() {
  static const std::vector<ReferenceRow> rows = {
      {20, 1, 1, same(1.0)},
      {20, 1, 30, {5.079, 4.886, 4.396, 3.969, 3.634, 3.151, 2.001}},
      {26, 1, 1, same(19.692)},
      {26, 1, 56, {7427.471, 7183.025, 6372.59, 4711.909, 2535.242, 1236.543, 466.539}},
      {26, 2, 1, same(28.795)},
      {20, 10, 1, same(2.0)},
      {20, 10, 56, same(4.211)},
  };
  return rows;
}

Table compute(const DataFolder& data, std::string& origins) {
  Table table{};
  for (int e = 0; e < pftab_elements; ++e) {
    for (int s = 0; s < pftab_stages; ++s) {
      const Species species = data.species(first_z + e, s + 1);
      origins += "//   " + species_name(species.z, species.stage) + ": " + species.origin + "\n";
      for (int l = 0; l < pftab_lowerings; ++l) {
        const std::vector<Level> levels =
            counted_levels(species, lowering_cm(l), completion_n_max);
        for (int k = 0; k < pftab_temperatures; ++k)
          table[e][s][k][l] = partition_function(levels, std::pow(10.0, log_temperature(k)));
      }
    }
  }
  return table;
}

// Reports the computed cells beside the reference ones and sets the
// reference cells.  Where a reference row lies outside the computed values
// at its neighbouring temperatures, the row's ratio to the computed one is
// carried onto the computed cells around it (the ratio to the power
// 1 - |d log T| / blend_dex), so that the table stays monotonic and smooth.
std::string apply_reference(Table& table) {
  std::ostringstream report;
  char line[200];
  for (const ReferenceRow& r : reference_rows()) {
    Column ratio;
    auto& rows = table[r.z - first_z][r.stage - 1];
    std::snprintf(line, sizeof line, "//   %s, point %d (log T %.2f):\n",
                  species_name(r.z, r.stage).c_str(), r.point, log_temperature(r.point - 1));
    report << line;
    std::ostringstream computed, deviation;
    for (int l = 0; l < pftab_lowerings; ++l) {
      const double c = rows[r.point - 1][l];
      ratio[l] = r.value[l] / c;
      std::snprintf(line, sizeof line, " %.6g", c);
      computed << line;
      std::snprintf(line, sizeof line, " %+.2f", 100.0 * (c / r.value[l] - 1.0));
      deviation << line;
    }
    report << "//     computed" << computed.str() << "\n//     off by (%)" << deviation.str()
           << "\n";
    // A row that its computed neighbours in temperature do not bracket is
    // joined to them smoothly.
    bool bracketed = true;
    for (int l = 0; l < pftab_lowerings; ++l) {
      if (r.point > 1 && rows[r.point - 2][l] > r.value[l]) bracketed = false;
      if (r.point < pftab_temperatures && rows[r.point][l] < r.value[l]) bracketed = false;
    }
    if (!bracketed) report << "//     joined to the computed cells around it\n";
    const double at = log_temperature(r.point - 1);
    for (int k = 0; k < pftab_temperatures && !bracketed; ++k) {
      const double distance = std::fabs(log_temperature(k) - at) / blend_dex;
      if (distance >= 1.0) continue;
      for (int l = 0; l < pftab_lowerings; ++l)
        rows[k][l] *= std::pow(ratio[l], 1.0 - distance);
    }
    for (int l = 0; l < pftab_lowerings; ++l) rows[r.point - 1][l] = r.value[l];
  }
  return report.str();
}

// The table must rise with temperature, fall with the lowering and stay at
// or above 1 (the reference cells included).
void check(const varnel7v::PftabTable& t) {
  for (int e = 0; e < pftab_elements; ++e)
    for (int s = 0; s < pftab_stages; ++s)
      for (int k = 0; k < pftab_temperatures; ++k)
        for (int l = 0; l < pftab_lowerings; ++l) {
          const float v = t[e][s][k][l];
          const bool ok = v >= 1.0f && (k == 0 || v >= t[e][s][k - 1][l]) &&
                          (l == 0 || v <= t[e][s][k][l - 1]);
          if (!ok)
            throw std::runtime_error("table not monotonic or below 1 at " +
                                     species_name(first_z + e, s + 1) + ", point " +
                                     std::to_string(k + 1) + ", column " +
                                     std::to_string(l + 1));
        }
}

std::string source_text(const varnel7v::PftabTable& t, const std::string& origins,
                        const std::string& reference_report) {
  std::ostringstream out;
  out << "// Generated by tools/partition_tables (pftab_generator); do not edit.  To\n"
         "// regenerate, see tools/partition_tables/README.md.\n"
         "//\n"
         "// Partition functions of Ca..Ni I..X: sums of g exp(-E hc/kT) (hc/k of\n"
         "// CODATA 2018) over the levels below the ionization potential minus the\n"
         "// column's lowering, from the NIST ASD (stages I-III, as extracted by\n"
         "// Barklem & Collet 2016) and CHIANTI 10.1 level lists, completed\n"
         "// hydrogenically up to n = 8; a stage without a list takes the levels of\n"
         "// an isoelectronic ion, energies scaled by the ratio of the stages.\n"
         "// Level sources:\n"
      << origins
      << "//\n"
         "// Reference cells, written as given; the computed cells before that:\n"
      << reference_report
      << "// A row joined to the computed cells around it lies outside the computed\n"
         "// values at its neighbouring temperatures; its ratio to the computed row\n"
         "// is carried onto the computed cells within 0.5 in log T, falling off\n"
         "// linearly in log T, so that the table keeps rising with temperature.\n"
         "\n#include \"varnel7v/eos/pftab_table.h\"\n\n"
         "namespace varnel7v {\n\n"
         "const PftabTable pftab = {{\n";
  for (int e = 0; e < pftab_elements; ++e) {
    out << "    {{\n";
    for (int s = 0; s < pftab_stages; ++s) {
      out << "        // " << species_name(first_z + e, s + 1) << "\n        {{\n";
      for (int k = 0; k < pftab_temperatures; ++k) {
        out << "            {{";
        for (int l = 0; l < pftab_lowerings; ++l)
          out << (l ? ", " : "") << shortest_float(t[e][s][k][l]) << "f";
        out << "}},\n";
      }
      out << "        }},\n";
    }
    out << "    }},\n";
  }
  out << "}};\n\n}  // namespace varnel7v\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pftab_generator <data dir> <output .cpp>\n");
    return 2;
  }
  try {
    const DataFolder data(argv[1]);
    std::string origins;
    Table table = compute(data, origins);
    const std::string reference_report = apply_reference(table);
    varnel7v::PftabTable rounded{};
    for (int e = 0; e < pftab_elements; ++e)
      for (int s = 0; s < pftab_stages; ++s)
        for (int k = 0; k < pftab_temperatures; ++k)
          for (int l = 0; l < pftab_lowerings; ++l)
            rounded[e][s][k][l] = static_cast<float>(table[e][s][k][l]);
    check(rounded);
    std::fputs(reference_report.c_str(), stdout);
    generated_source::write_file(argv[2], source_text(rounded, origins, reference_report));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pftab_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
