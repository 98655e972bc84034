// Free-free Gaunt factors of coulff at its nodes, from the table of van Hoof
// et al. 2014.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "opacity_physics/gaunt_ff.h"
#include "source_writer.h"
#include "tables.h"
#include "varnel7v/opacity/coulff_table.h"

namespace opacity_tables {
namespace {

// The data's copyright and licence notice, as the original file states it
// (it must accompany every copy, altered versions included).
std::vector<std::string> licence_notice(const std::string& data_dir) {
  // The notice is read from the header of the van Hoof et al. data file that the Gaunt factors
  // themselves come from, so the notice and the data travel together.
  const std::string path =
      data_dir + "/opacity/gaunt_ff_vanhoof2014/gauntff_vanhoof2014_nr.dat";
  std::ifstream in(path);
  std::vector<std::string> notice;
  bool inside = false;
  // Only the leading run of lines that start with '#' is scanned: the first empty or non-comment
  // line ends it. A file that cannot be opened ends it at once and reaches the throw below.
  for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) {
    if (line.find("Copyright") != std::string::npos) inside = true;
    if (!inside) continue;
    // A line made only of '#' and spaces becomes an empty string. Any other line loses just its
    // first character, so a space after the '#' is kept.
    notice.push_back(line.find_first_not_of("# ") == std::string::npos ? "" : line.substr(1));
    // The closing line is kept, and its presence is the only way to return. Without it the whole
    // table write aborts before any file is written.
    if (line.find("This notice may not be removed") != std::string::npos) return notice;
  }
  throw std::runtime_error("no licence notice in " + path);
}

}  // namespace

// The node grid is log10 gamma^2 = (igam - 7)/2 and log10 u = (ihvkt - 9)/2. For example, igam = 1
// gives -3.0 and igam = 11 gives 2.0, while ihvkt = 1 gives -4.0 and ihvkt = 12 gives 1.5.
void write_coulff_table(const std::string& data_dir, const std::string& out_dir) {
  using varnel7v::coulff_gamma_nodes;
  using varnel7v::coulff_u_nodes;
  const opacity_physics::FreeFreeGaunt gaunt(data_dir);
  // The given columns: ihvkt = 1 (log10 u = -4) and 12 (log10 u = 1.5).
  const char* first[coulff_gamma_nodes] = {"5.53", "5.49", "5.46", "5.43", "5.4",  "5.25",
                                           "5.0",  "4.69", "4.48", "4.16", "3.85"};
  const char* last[coulff_gamma_nodes] = {"0.19", "0.21", "0.24", "0.28", "0.38", "0.53",
                                          "0.76", "0.96", "1.08", "1.09", "1.09"};
  std::vector<GivenCell> cells;
  std::vector<std::string> values;
  std::vector<std::string> rows;
  for (int igam = 1; igam <= coulff_gamma_nodes; ++igam) {
    char row[64];
    std::snprintf(row, sizeof row, "igam = %d: log10 gamma^2 = %.1f", igam, (igam - 7) / 2.0);
    rows.push_back(row);
    for (int ihvkt = 1; ihvkt <= coulff_u_nodes; ++ihvkt) {
      // The interpolated value is computed at every node, given ones included, so that the report
      // can set the given text beside it.
      const double g = gaunt.cubic((igam - 7) / 2.0, (ihvkt - 9) / 2.0);
      // Only the first and last u columns have given values. Every inner column keeps the
      // interpolated g.
      const char* given = ihvkt == 1 ? first[igam - 1]
                          : ihvkt == coulff_u_nodes ? last[igam - 1] : nullptr;
      if (given) {
        // At a given node the table holds the given text parsed and reformatted to 6 digits, not
        // g. g is kept only in the cell for the report.
        cells.push_back({"a(" + std::to_string(igam) + "," + std::to_string(ihvkt) + ")",
                         given, g, false});
        values.push_back(double_literal(std::stod(given), 6));
      } else {
        values.push_back(double_literal(g, 6));
      }
    }
  }
  // The comparison of given and computed values goes to standard output, one line per entry,
  // prefixed "coulff:".
  for (const std::string& line : given_cell_report(cells)) std::printf("coulff: %s\n", line.c_str());
  // The trailing empty string leaves a blank line between this description and the licence notice
  // appended after it.
  std::vector<std::string> description = {
       "Thermally averaged non-relativistic free-free Gaunt factors <g_ff> for",
       "coulff at log10 gamma^2 = -3.0 .. 2.0 and log10 u = -4.0 .. 1.5 in steps of",
       "0.5 (gamma^2 = Z^2 Ry / kT, u = h nu / kT), interpolated (4 x 4-point",
       "Lagrange in log10 gamma^2 and log10 u) from the table of van Hoof,",
       "Williams, Volk, Chatzikos, Ferland, Lykins, Porter & Wang 2014, MNRAS",
       "444, 420 (gauntff.dat, non-relativistic), rounded to 6 digits.",
       "Altered data version: values interpolated from the original table and",
       "replaced at the given nodes; data copyright (c) 2014 Peter A.M. van Hoof,",
       "used under the licence in the original file (any use, altered versions",
       "plainly marked, the notice kept):", ""};
  for (const std::string& line : licence_notice(data_dir)) description.push_back(line);
  SourceWriter source(description, cells, "varnel7v/opacity/coulff_table.h");
  // values was filled with igam in the outer loop and ihvkt in the inner one, so it is row-major
  // in [gamma][u]. There is one row label per igam.
  source.array("const double coulff_a[coulff_gamma_nodes][coulff_u_nodes]", values,
               {coulff_gamma_nodes, coulff_u_nodes}, 6, rows);
  source.write(out_dir + "/coulff_table.cpp");
}

}  // namespace opacity_tables
