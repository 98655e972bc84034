// si2_table_generator <data dir> <output .cpp>
//
// Writes src/varnel7v/opacity/si2_table.cpp, the table si2_q of
// varnel7v/opacity/si2_table.h: ln of the Boltzmann-weighted photoionization
// cross-section of Si II summed over its levels, over the ground term's
// weight 6, at six temperatures and fourteen frequency columns.  <data dir>
// is the folder that holds atomic-levels/ of the public reference data.
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "constants.h"
#include "levels.h"
#include "output.h"
#include "write_file.h"

namespace {

using namespace ion_edges;

constexpr int nt = 6;
constexpr int nfreq = 14;
constexpr double temperatures[nt] = {10000, 12000, 14000, 16000, 18000, 20000};

// The table's frequency nodes (Hz, decreasing) and ln nu of its first and
// last columns, as the library holds them.
constexpr double freqsi[7] = {4996541700000000.0, 3946673800000000.0,
                              1573632100000000.0, 1517153900000000.0,
                              923789470000000.0,  838250040000000.0,
                              768698720000000.0};
constexpr double flog_first = 36.32984;
constexpr double flog_last = 34.20161;

// Which side of an edge a column samples.
enum class Side { at, above, below };

struct Column {
  double nu;
  Side side;
};

// Column k (0-based): the first two nodes, then above and below each of
// freqsi(2..6), then freqsi(7) and the last node.
std::vector<Column> columns() {
  std::vector<Column> c = {{std::exp(flog_first), Side::at}, {freqsi[0], Side::at}};
  for (int e = 1; e <= 5; ++e) {
    c.push_back({freqsi[e], Side::above});
    c.push_back({freqsi[e], Side::below});
  }
  c.push_back({freqsi[6], Side::at});
  c.push_back({std::exp(flog_last), Side::at});
  return c;
}

// The reference values: columns 1-3 (all temperatures) and the 10000 K and
// 20000 K cells of columns 4 and 14, as written in the library's table.
struct Reference {
  int it, k;
  const char* text;
};
std::vector<Reference> references() {
  std::vector<Reference> r;
  const char* first[3] = {"-43.8941", "-42.2444", "-40.6054"};
  for (int k = 0; k < 3; ++k)
    for (int it = 0; it < nt; ++it) r.push_back({it, k, first[k]});
  r.push_back({0, 3, "-54.2389"});
  r.push_back({5, 3, "-48.249"});
  r.push_back({0, 13, "-53.8469"});
  r.push_back({5, 13, "-45.2266"});
  return r;
}

// A level that photoionizes to the Si III ground, at its excitation energy
// and effective quantum number.
struct Edge {
  double energy_cm;
  double g;
  double nu0;     // threshold frequency
  double nstar;   // effective quantum number in charge z = 2
};

constexpr double z = 2.0;  // charge seen by the outer electron of Si II

// Listed levels below the limit, then the hydrogen-like completion: for
// n = 4 .. n_max, where the listed levels of binding energy in
// [R z^2/(n+1/2)^2, R z^2/(n-1/2)^2) weigh less than 2 n^2 (parent ground
// term 1S, weight 1), one level at binding R z^2/n^2 makes up the rest.
// n_max is the last n bound by at least 0.1 eV.
std::vector<Edge> edges(const Stage& si2) {
  const double ip = si2.ionization_cm;
  const double rz2 = rydberg_cm * z * z;
  std::vector<Edge> e;
  auto add = [&](double energy, double g) {
    const double binding = ip - energy;
    e.push_back({energy, g, binding * c_light, z * std::sqrt(rydberg_cm / binding)});
  };
  for (const Level& l : si2.levels)
    if (l.energy_cm < ip) add(l.energy_cm, l.g);
  const double cut = 0.1 * ev_cm;
  for (int n = 4; rz2 / (n * n) >= cut; ++n) {
    const double hi = rz2 / ((n - 0.5) * (n - 0.5));
    const double lo = rz2 / ((n + 0.5) * (n + 0.5));
    double observed = 0.0;
    for (const Level& l : si2.levels) {
      const double binding = ip - l.energy_cm;
      if (binding >= lo && binding < hi) observed += l.g;
    }
    const double missing = 2.0 * si2.parent_term_g * n * n - observed;
    if (missing > 0.0) add(ip - rz2 / (n * n), missing);
  }
  return e;
}

// sum g sigma(nu) exp(-E/kT) / 6 for column c at temperature t.  A level
// whose threshold lies within 0.5 % of an edge node counts as that edge's
// level: above the edge it contributes (with its threshold cross-section
// when its own threshold is a little higher), below it not.
double weighted_sum(const std::vector<Edge>& edges, const Column& c, double t) {
  constexpr double tol = 0.005;
  double sum = 0.0;
  for (const Edge& e : edges) {
    bool in = false;
    switch (c.side) {
      case Side::at: in = e.nu0 <= c.nu; break;
      case Side::above: in = e.nu0 <= c.nu * (1.0 + tol); break;
      case Side::below: in = e.nu0 < c.nu * (1.0 - tol); break;
    }
    if (!in) continue;
    const double nu = std::max(c.nu, e.nu0);
    const double sigma = kramers_constant * z * z * z * z /
                         std::pow(e.nstar, 5) / (nu * nu * nu);
    sum += e.g * sigma * std::exp(-e.energy_cm * c2 / t);
  }
  return sum / 6.0;
}

std::string format_cell(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: si2_table_generator <data dir> <output .cpp>\n");
    return 2;
  }
  try {
    const Stage si2 = read_stage(argv[1], "Si", 2);
    const std::vector<Edge> e = edges(si2);
    const std::vector<Column> cols = columns();
    double q[nt][nfreq];
    for (int it = 0; it < nt; ++it)
      for (int k = 0; k < nfreq; ++k)
        q[it][k] = std::log(weighted_sum(e, cols[k], temperatures[it]));

    // Distance of the computed cells from the reference values, then the
    // correction: the reference cells are taken as they stand, and the inner
    // temperatures of columns 4 and 14 move by the residual taken linear in
    // ln T between 10000 and 20000 K.
    std::ostringstream report;
    report << "Computed minus reference (ln sigma) before the reference values\n"
              "were written in:\n";
    std::string text[nt][nfreq];
    for (int it = 0; it < nt; ++it)
      for (int k = 0; k < nfreq; ++k) text[it][k] = format_cell(q[it][k]);
    for (const Reference& r : references()) {
      const double ref = std::stod(r.text);
      char line[120];
      std::snprintf(line, sizeof line, "  T %5.0f K  column %2d  %9s  computed %9.4f  %+8.4f\n",
                    temperatures[r.it], r.k + 1, r.text, q[r.it][r.k], q[r.it][r.k] - ref);
      report << line;
    }
    for (int k : {3, 13}) {
      const double r0 = std::stod(k == 3 ? "-54.2389" : "-53.8469") - q[0][k];
      const double r5 = std::stod(k == 3 ? "-48.249" : "-45.2266") - q[5][k];
      for (int it = 1; it < nt - 1; ++it) {
        const double w = std::log(temperatures[it] / temperatures[0]) /
                         std::log(temperatures[5] / temperatures[0]);
        q[it][k] += r0 + (r5 - r0) * w;
        text[it][k] = format_cell(q[it][k]);
      }
    }
    for (const Reference& r : references()) text[r.it][r.k] = r.text;
    for (int k = 0; k < nfreq; ++k)
      for (int it = 1; it < nt; ++it)
        if (std::stod(text[it][k]) < std::stod(text[it - 1][k]))
          throw std::runtime_error("column " + std::to_string(k + 1) +
                                   " falls with temperature");
    std::fputs(report.str().c_str(), stdout);

    std::ostringstream out;
    out << "// Generated by tools/ion_edges (si2_table_generator); do not edit.  To\n"
           "// regenerate, see tools/ion_edges/README.md.\n"
           "//\n"
           "// ln of sum_levels g sigma(nu) exp(-E/kT) / 6 of Si II (sigma in cm2) at\n"
           "// 10000, 12000, ..., 20000 K (rows) and the 14 frequency columns of\n"
           "// si2_table.h: the "
        << e.size()
        << " levels below the limit (NIST list and the\n"
           "// hydrogen-like completion) with Kramers cross-sections at their effective\n"
           "// quantum numbers, ionizing to the Si III ground; reference values written\n"
           "// in (columns 1-3; columns 4 and 14 at 10000 and 20000 K, their inner\n"
           "// temperatures corrected by the residual linear in ln T).\n";
    out << comment_lines(report.str());
    out << "\n#include \"varnel7v/opacity/si2_table.h\"\n\n"
           "namespace varnel7v {\n\n"
           "const double si2_q[si2_nt][si2_nfreq] = {\n";
    for (int it = 0; it < nt; ++it) {
      out << "    // " << static_cast<int>(temperatures[it]) << " K\n    {";
      for (int k = 0; k < nfreq; ++k) {
        if (k > 0) out << (k % 7 == 0 ? ",\n     " : ", ");
        out << text[it][k];
      }
      out << "},\n";
    }
    out << "};\n\n}  // namespace varnel7v\n";
    generated_source::write_file(argv[2], out.str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "si2_table_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
