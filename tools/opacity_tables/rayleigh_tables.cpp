// The scattering amplitude of ground-state hydrogen at the nodes of
// hrayop's five tables.
#include <complex>
#include <cstdio>
#include <vector>

#include "opacity_physics/rayleigh.h"
#include "source_writer.h"
#include "tables.h"
#include "varnel7v/opacity/hrayop_table.h"

namespace opacity_tables {
namespace {

using opacity_physics::rayleigh_amplitude;

struct Table {
  const char* name;     // array name in the library
  const char* label;    // name in the report
  const char* size;     // its length's name in the library
  int count;
  double first, step;   // nominal node x = first + (k - 1) step, units of the edge
  std::vector<std::string> given;  // first and last values
};

}  // namespace

void write_rayleigh_tables(const std::string& out_dir) {
  // Nodes at their nominal ratios to the edge (k/100 below Lyman alpha,
  // 0.755 + (k - 1)/200 from alpha to beta, and so on); the library forms
  // the same frequencies from binary32 bases and steps.
  const Table below[] = {
      {"rayleigh_r1", "R1", "rayleigh_n1", varnel7v::rayleigh_n1, 0.01, 0.01, {"-0.000113", "-15.763602"}},
      {"rayleigh_r2", "R2", "rayleigh_n2", varnel7v::rayleigh_n2, 0.755, 0.005, {"31.008832", "-8.326078"}},
      {"rayleigh_r3", "R3", "rayleigh_n3", varnel7v::rayleigh_n3, 0.89, 0.002, {"32.260389", "-8.169314"}},
      {"rayleigh_r4", "R4", "rayleigh_n4", varnel7v::rayleigh_n4, 0.938, 0.001, {"27.981406", "-5.705843"}}};
  std::vector<GivenCell> cells;
  std::vector<std::vector<std::string>> literals;
  for (const Table& t : below) {
    std::vector<std::string> values;
    for (int k = 1; k <= t.count; ++k) {
      const double r = rayleigh_amplitude(t.first + (k - 1) * t.step).real();
      const bool end = k == 1 || k == t.count;
      if (end) {
        const std::string& text = t.given[k == 1 ? 0 : 1];
        cells.push_back({std::string(t.label) + "(" + std::to_string(k) + ")", text, r, false});
        values.push_back(text);
      } else {
        values.push_back(double_literal(r, 10));
      }
    }
    literals.push_back(values);
  }
  // Above the edge |R|^2 (the cross-section over Thomson's).
  std::vector<std::string> lyman;
  for (int k = 1; k <= varnel7v::rayleigh_nl; ++k) {
    const double l = std::norm(rayleigh_amplitude(varnel7v::rayleigh_fl[k - 1]));
    const char* given = k == 1 ? "2.667783" : k == 11 ? "1.876527"
                        : k == varnel7v::rayleigh_nl ? "1.00314" : nullptr;
    if (given) {
      cells.push_back({"L(" + std::to_string(k) + ")", given, l, false});
      lyman.push_back(given);
    } else {
      lyman.push_back(double_literal(l, 10));
    }
  }
  for (const std::string& line : given_cell_report(cells)) std::printf("hrayop: %s\n", line.c_str());

  SourceWriter source(
      {"Rayleigh scattering by ground-state hydrogen for hrayop: the amplitude R",
       "of the atom in units of the free-electron amplitude below the Lyman",
       "edge (tables R1 to R4 between the Lyman lines) and |R|^2 above it",
       "(table L), from the exact dynamic polarizability: the exact Lyman",
       "oscillator strengths f_n = 2^8 n^5 (n-1)^(2n-4) / (3 (n+1)^(2n+4)) and",
       "the exact oscillator-strength density of the Lyman continuum,",
       "  R(x) = sum_n f_n x^2 / (x^2 - y_n^2) + int (df/dy) x^2 / (x^2 - y^2) dy,",
       "x the frequency in units of the edge; above the edge the integral is a",
       "principal value and R has the imaginary part -pi x (df/dy)(x) / 2.",
       "Sum rules met: sum f = 1, and the static polarizability 9/2 a0^3."},
      cells, "varnel7v/opacity/hrayop_table.h");
  for (int t = 0; t < 4; ++t)
    source.array(std::string("const double ") + below[t].name + "[" + below[t].size + "]",
                 literals[t], {below[t].count}, 5);
  source.array("const double rayleigh_l[rayleigh_nl]", lyman, {varnel7v::rayleigh_nl}, 5);
  source.write(out_dir + "/hrayop_table.cpp");
}

}  // namespace opacity_tables
