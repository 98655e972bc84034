// hot_edges_generator <data dir> <output .cpp>
//
// Writes src/varnel7v/opacity/hot_edges.cpp, the 60-row edge table of the
// HOT group (varnel7v/opacity/hot_edges.h).  <data dir> is the folder that
// holds atomic-levels/ and opacity/ of the public reference data.
//
// Candidate edges: for each ion, the terms of its ground configuration and
// of the configuration with one 2s electron promoted to 2p, each ionized to
// the lowest term of the next ion that one-electron removal can reach; the
// edge lies at the ionization energy minus the lower term's energy plus the
// parent term's (centroids, weighted by 2J + 1).  Of
// these, terms lying above 60 % of their ion's ionization energy are left
// out (one: Ne II 2s2p6 2S), and so are edges beyond the last reference row
// (one: Ne VI 2s2p2 4P).  That leaves 60 edges, with the reference rows at
// their places 1, 4, 14 and 60; the generator checks both.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "constants.h"
#include "levels.h"
#include "output.h"
#include "write_file.h"
#include "seaton_fit.h"

namespace {

using namespace ion_edges;

// A term: its levels lie in [lo, hi] cm-1 and their weights sum to g.
struct Term {
  const char* label;
  double lo, hi, g;
};

struct Candidate {
  const char* symbol;
  int z;
  int stage;      // of the absorbing ion, 1 = neutral
  Term lower;
  Term parent;    // in stage + 1
  double shells;  // equivalent electrons of the ionized shell over the
                  // ground term's
};

const std::vector<Candidate>& candidates() {
  static const std::vector<Candidate> list = {
      // C II 2s2 2p; 2s2p2 ionized to C III 2s2p 3P.
      {"C", 6, 2, {"2s2 2p 2P", 0, 64, 6}, {"2s2 1S", 0, 0, 1}, 1.0},
      {"C", 6, 2, {"2s 2p2 4P", 43000, 43060, 12}, {"2s 2p 3P", 52360, 52450, 9}, 2.0},
      {"C", 6, 2, {"2s 2p2 2D", 74930, 74933, 10}, {"2s 2p 3P", 52360, 52450, 9}, 2.0},
      {"C", 6, 2, {"2s 2p2 2S", 96493, 96494, 2}, {"2s 2p 3P", 52360, 52450, 9}, 2.0},
      {"C", 6, 2, {"2s 2p2 2P", 110624, 110666, 6}, {"2s 2p 3P", 52360, 52450, 9}, 2.0},
      // C III 2s2; 2s2p ionized to C IV 2s.
      {"C", 6, 3, {"2s2 1S", 0, 0, 1}, {"2s 2S", 0, 0, 2}, 1.0},
      {"C", 6, 3, {"2s 2p 3P", 52360, 52450, 9}, {"2s 2S", 0, 0, 2}, 0.5},
      {"C", 6, 3, {"2s 2p 1P", 102352, 102353, 3}, {"2s 2S", 0, 0, 2}, 0.5},
      // C IV 2s and 2p, to C V 1s2.
      {"C", 6, 4, {"2s 2S", 0, 0, 2}, {"1s2 1S", 0, 0, 1}, 1.0},
      {"C", 6, 4, {"2p 2P", 64484, 64592, 6}, {"1s2 1S", 0, 0, 1}, 1.0},
      // N II 2p2; 2s2p3 5S to N III 2s2p2 4P.
      {"N", 7, 2, {"2p2 3P", 0, 131, 9}, {"2p 2P", 0, 175, 6}, 1.0},
      {"N", 7, 2, {"2p2 1D", 15316, 15317, 5}, {"2p 2P", 0, 175, 6}, 1.0},
      {"N", 7, 2, {"2p2 1S", 32688, 32689, 1}, {"2p 2P", 0, 175, 6}, 1.0},
      {"N", 7, 2, {"2s 2p3 5S", 46784, 46785, 5}, {"2s 2p2 4P", 57187, 57328, 12}, 1.5},
      // N III 2p; 2s2p2 to N IV 2s2p 3P.
      {"N", 7, 3, {"2p 2P", 0, 175, 6}, {"2s2 1S", 0, 0, 1}, 1.0},
      {"N", 7, 3, {"2s 2p2 4P", 57187, 57328, 12}, {"2s 2p 3P", 67209, 67416, 9}, 2.0},
      {"N", 7, 3, {"2s 2p2 2D", 101023, 101031, 10}, {"2s 2p 3P", 67209, 67416, 9}, 2.0},
      {"N", 7, 3, {"2s 2p2 2S", 131004, 131005, 2}, {"2s 2p 3P", 67209, 67416, 9}, 2.0},
      {"N", 7, 3, {"2s 2p2 2P", 145875, 145986, 6}, {"2s 2p 3P", 67209, 67416, 9}, 2.0},
      // N IV 2s2; 2s2p to N V 2s.
      {"N", 7, 4, {"2s2 1S", 0, 0, 1}, {"2s 2S", 0, 0, 2}, 1.0},
      {"N", 7, 4, {"2s 2p 3P", 67209, 67416, 9}, {"2s 2S", 0, 0, 2}, 0.5},
      {"N", 7, 4, {"2s 2p 1P", 130693, 130694, 3}, {"2s 2S", 0, 0, 2}, 0.5},
      // N V 2s and 2p, to N VI 1s2.
      {"N", 7, 5, {"2s 2S", 0, 0, 2}, {"1s2 1S", 0, 0, 1}, 1.0},
      {"N", 7, 5, {"2p 2P", 80463, 80722, 6}, {"1s2 1S", 0, 0, 1}, 1.0},
      // O II 2p3; 2s2p4 4P to O III 2s2p3 5S.
      {"O", 8, 2, {"2p3 4S", 0, 0, 4}, {"2p2 3P", 0, 307, 9}, 1.0},
      {"O", 8, 2, {"2p3 2D", 26810, 26831, 10}, {"2p2 3P", 0, 307, 9}, 1.0},
      {"O", 8, 2, {"2p3 2P", 40468, 40470, 6}, {"2p2 3P", 0, 307, 9}, 1.0},
      {"O", 8, 2, {"2s 2p4 4P", 119837, 120083, 12}, {"2s 2p3 5S", 60324, 60325, 5}, 4.0 / 3.0},
      // O III 2p2; 2s2p3 5S to O IV 2s2p2 4P.
      {"O", 8, 3, {"2p2 3P", 0, 307, 9}, {"2p 2P", 0, 387, 6}, 1.0},
      {"O", 8, 3, {"2p2 1D", 20273, 20274, 5}, {"2p 2P", 0, 387, 6}, 1.0},
      {"O", 8, 3, {"2p2 1S", 43185, 43186, 1}, {"2p 2P", 0, 387, 6}, 1.0},
      {"O", 8, 3, {"2s 2p3 5S", 60324, 60325, 5}, {"2s 2p2 4P", 71440, 71756, 12}, 1.5},
      // O IV 2p; 2s2p2 to O V 2s2p 3P.
      {"O", 8, 4, {"2p 2P", 0, 387, 6}, {"2s2 1S", 0, 0, 1}, 1.0},
      {"O", 8, 4, {"2s 2p2 4P", 71440, 71756, 12}, {"2s 2p 3P", 81942, 82386, 9}, 2.0},
      {"O", 8, 4, {"2s 2p2 2D", 126936, 126951, 10}, {"2s 2p 3P", 81942, 82386, 9}, 2.0},
      {"O", 8, 4, {"2s 2p2 2S", 164366, 164367, 2}, {"2s 2p 3P", 81942, 82386, 9}, 2.0},
      {"O", 8, 4, {"2s 2p2 2P", 180480, 180725, 6}, {"2s 2p 3P", 81942, 82386, 9}, 2.0},
      // O V 2s2; 2s2p to O VI 2s.
      {"O", 8, 5, {"2s2 1S", 0, 0, 1}, {"2s 2S", 0, 0, 2}, 1.0},
      {"O", 8, 5, {"2s 2p 3P", 81942, 82386, 9}, {"2s 2S", 0, 0, 2}, 0.5},
      {"O", 8, 5, {"2s 2p 1P", 158797, 158798, 3}, {"2s 2S", 0, 0, 2}, 0.5},
      // O VI 2s and 2p, to O VII 1s2.
      {"O", 8, 6, {"2s 2S", 0, 0, 2}, {"1s2 1S", 0, 0, 1}, 1.0},
      {"O", 8, 6, {"2p 2P", 96375, 96908, 6}, {"1s2 1S", 0, 0, 1}, 1.0},
      // Ne I 2p6 to Ne II 2p5.
      {"Ne", 10, 1, {"2p6 1S", 0, 0, 1}, {"2p5 2P", 0, 781, 6}, 1.0},
      // Ne II 2p5; 2s2p6 to Ne III 2s2p5 3P.
      {"Ne", 10, 2, {"2p5 2P", 0, 781, 6}, {"2p4 3P", 0, 921, 9}, 1.0},
      {"Ne", 10, 2, {"2s 2p6 2S", 217047, 217048, 2}, {"2s 2p5 3P", 204290, 205194, 9}, 1.2},
      // Ne III 2p4 (1D and 1S reach only 2D and 2P of Ne IV); 2s2p5 3P to
      // Ne IV 2s2p4 4P.
      {"Ne", 10, 3, {"2p4 3P", 0, 921, 9}, {"2p3 4S", 0, 0, 4}, 1.0},
      {"Ne", 10, 3, {"2p4 1D", 25840, 25841, 5}, {"2p3 2D", 41236, 41282, 10}, 1.0},
      {"Ne", 10, 3, {"2p4 1S", 55752, 55753, 1}, {"2p3 2P", 62437, 62444, 6}, 1.0},
      {"Ne", 10, 3, {"2s 2p5 3P", 204290, 205194, 9}, {"2s 2p4 4P", 183862, 184800, 12}, 1.25},
      // Ne IV 2p3; 2s2p4 4P to Ne V 2s2p3 5S.
      {"Ne", 10, 4, {"2p3 4S", 0, 0, 4}, {"2p2 3P", 0, 1110, 9}, 1.0},
      {"Ne", 10, 4, {"2p3 2D", 41236, 41282, 10}, {"2p2 3P", 0, 1110, 9}, 1.0},
      {"Ne", 10, 4, {"2p3 2P", 62437, 62444, 6}, {"2p2 3P", 0, 1110, 9}, 1.0},
      {"Ne", 10, 4, {"2s 2p4 4P", 183862, 184800, 12}, {"2s 2p3 5S", 88399, 88400, 5}, 4.0 / 3.0},
      // Ne V 2p2; 2s2p3 5S to Ne VI 2s2p2 4P.
      {"Ne", 10, 5, {"2p2 3P", 0, 1110, 9}, {"2p 2P", 0, 1307, 6}, 1.0},
      {"Ne", 10, 5, {"2p2 1D", 30290, 30291, 5}, {"2p 2P", 0, 1307, 6}, 1.0},
      {"Ne", 10, 5, {"2p2 1S", 63915, 63916, 1}, {"2p 2P", 0, 1307, 6}, 1.0},
      {"Ne", 10, 5, {"2s 2p3 5S", 88399, 88400, 5}, {"2s 2p2 4P", 100297, 101384, 12}, 1.5},
      // Ne VI 2p; 2s2p2 to Ne VII 2s2p 3P.
      {"Ne", 10, 6, {"2p 2P", 0, 1307, 6}, {"2s2 1S", 0, 0, 1}, 1.0},
      {"Ne", 10, 6, {"2s 2p2 4P", 100297, 101384, 12}, {"2s 2p 3P", 111252, 112703, 9}, 2.0},
      {"Ne", 10, 6, {"2s 2p2 2D", 178988, 179018, 10}, {"2s 2p 3P", 111252, 112703, 9}, 2.0},
      {"Ne", 10, 6, {"2s 2p2 2S", 230851, 230852, 2}, {"2s 2p 3P", 111252, 112703, 9}, 2.0},
      {"Ne", 10, 6, {"2s 2p2 2P", 249286, 250100, 6}, {"2s 2p 3P", 111252, 112703, 9}, 2.0},
  };
  return list;
}

// The column of hotop's populations of element z, stage s.
int population_column(int z, int stage) {
  switch (z) {
    case 6: return stage;
    case 7: return 4 + stage;
    case 8: return 9 + stage;
    case 10: return 15 + stage;
  }
  throw std::runtime_error("no population column for Z " + std::to_string(z));
}

const char* roman(int stage) {
  static const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI"};
  return numerals[stage - 1];
}

struct Row {
  double cell[7];       // freq0, xsect, alpha, 2s, g, E (eV), id
  std::string text[7];  // as written
  std::string name;     // ion and terms, for the comment
};

std::string format(const char* printf_format, double v) {
  char text[40];
  std::snprintf(text, sizeof text, printf_format, v);
  return text;
}

// The reference rows and their places (1-based).
struct Reference {
  int place;
  const char* edge;  // the generated edge it replaces
  const char* text[7];
};
const Reference references[] = {
    {1, "C II 2s 2p2 2P ->", {"4149945000000000.0", "6.9e-18", "1.0", "6.0", "6.0", "13.71", "2.0"}},
    {4, "Ne I 2p6 1S ->", {"5222307000000000.0", "5.35e-18", "3.769", "2.0", "1.0", "0.0", "16.0"}},
    {14, "O II 2p3 4S ->", {"8497686000000000.0", "7.32e-18", "3.837", "5.0", "4.0", "0.0", "11.0"}},
    {60, "Ne VI 2p 2P ->", {"3.818757e16", "4.9e-19", "1.145", "6.0", "6.0", "0.0", "21.0"}},
};

// The generated row that a reference row replaces.
bool same_edge(const Row& row, const Reference& ref) {
  return row.name.rfind(ref.edge, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hot_edges_generator <data dir> <output .cpp>\n");
    return 2;
  }
  try {
    const std::string data = argv[1];
    std::map<std::pair<int, int>, Stage> stages;
    auto stage = [&](const char* symbol, int z, int s) -> const Stage& {
      auto key = std::make_pair(z, s);
      auto it = stages.find(key);
      if (it == stages.end()) it = stages.emplace(key, read_stage(data, symbol, s)).first;
      return it->second;
    };
    std::ostringstream fits;
    fits << "Ground terms fitted to Verner et al. 1996 from the threshold to\n"
            "3 times the threshold energy (rms of ln sigma):\n";
    std::map<std::pair<int, int>, SeatonFit> ground;
    for (const Candidate& c : candidates()) {
      const auto key = std::make_pair(c.z, c.stage);
      if (ground.count(key)) continue;
      const SeatonFit f = fit_seaton(read_verner(data, c.z, c.stage), 3.0);
      ground[key] = f;
      fits << "  " << c.symbol << " "
           << roman(c.stage) << format(": sigma_T %.3e", f.sigma_t)
           << format(" alpha %.3f", f.alpha) << " 2s " << f.twice_s
           << format(" rms %.3f\n", f.rms);
    }

    std::vector<Row> rows;
    std::ostringstream left_out;
    for (const Candidate& c : candidates()) {
      const Stage& ion = stage(c.symbol, c.z, c.stage);
      const Stage& next = stage(c.symbol, c.z, c.stage + 1);
      // Excited terms at their centroid; the ground term counts from its
      // lowest level, as the reference rows do (Ne VI 2P at the ionization
      // energy itself, E = 0).
      Level lower = term(ion, c.lower.lo, c.lower.hi, c.lower.g);
      if (c.lower.lo == 0.0) lower.energy_cm = 0.0;
      const Level parent = term(next, c.parent.lo, c.parent.hi, c.parent.g);
      const double edge_cm = ion.ionization_cm - lower.energy_cm + parent.energy_cm;
      const std::string name = std::string(c.symbol) + " " + roman(c.stage) + " " +
                               c.lower.label + " -> " + c.parent.label;
      if (lower.energy_cm > 0.6 * ion.ionization_cm) {
        left_out << "  " << name << ": lower term at "
                 << format("%.0f %%", 100.0 * lower.energy_cm / ion.ionization_cm)
                 << " of the ionization energy\n";
        continue;
      }
      const SeatonFit& f = ground.at(std::make_pair(c.z, c.stage));
      Row r;
      r.name = name;
      r.cell[0] = edge_cm * c_light;
      r.cell[1] = f.sigma_t * c.shells;
      r.cell[2] = f.alpha;
      r.cell[3] = f.twice_s;
      r.cell[4] = lower.g;
      r.cell[5] = lower.energy_cm / ev_cm;
      r.cell[6] = population_column(c.z, c.stage);
      const char* formats[7] = {"%.6e", "%.4e", "%.4f", "%.1f", "%.1f", "%.4f", "%.1f"};
      for (int k = 0; k < 7; ++k) {
        r.text[k] = format(formats[k], r.cell[k]);
        r.cell[k] = std::stod(r.text[k]);
      }
      rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.cell[0] < b.cell[0]; });
    const double last_edge = std::stod(references[3].text[0]);
    for (auto it = rows.begin(); it != rows.end();) {
      if (it->cell[0] > last_edge && !same_edge(*it, references[3])) {
        left_out << "  " << it->name << ": beyond the last reference edge\n";
        it = rows.erase(it);
      } else {
        ++it;
      }
    }

    // The reference rows replace their generated counterparts.
    std::ostringstream distance;
    distance << "Generated minus reference at the reference rows (freq0 and sigma_T\n"
                "relative, the others as differences):\n";
    for (const Reference& ref : references) {
      auto it = std::find_if(rows.begin(), rows.end(),
                             [&](const Row& r) { return same_edge(r, ref); });
      if (it == rows.end())
        throw std::runtime_error("no generated edge for reference row " +
                                 std::to_string(ref.place));
      const int place = static_cast<int>(it - rows.begin()) + 1;
      distance << "  row " << ref.place << " (" << it->name << ", generated at place "
               << place << "):";
      for (int k = 0; k < 7; ++k) {
        const double want = std::stod(ref.text[k]);
        if (k <= 1)
          distance << format(" %+.4f%%", 100.0 * (it->cell[k] / want - 1.0));
        else
          distance << format(" %+.4g", it->cell[k] - want);
        it->text[k] = ref.text[k];
        it->cell[k] = want;
      }
      distance << "\n";
    }
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.cell[0] < b.cell[0]; });
    if (rows.size() != 60)
      throw std::runtime_error(std::to_string(rows.size()) + " edges, not 60");
    for (const Reference& ref : references)
      if (rows[ref.place - 1].text[0] != ref.text[0])
        throw std::runtime_error("reference row " + std::to_string(ref.place) +
                                 " is not at its place");
    std::fputs(fits.str().c_str(), stdout);
    std::fputs(distance.str().c_str(), stdout);
    std::printf("Left out:\n%s", left_out.str().c_str());

    std::ostringstream out;
    out << "// Generated by tools/ion_edges (hot_edges_generator); do not edit.  To\n"
           "// regenerate, see tools/ion_edges/README.md.\n"
           "//\n"
           "// The edges of the HOT group (hot_edges.h), in increasing frequency.\n";
    out << comment_lines(fits.str() + distance.str() + "Left out:\n" + left_out.str());
    out << "\n#include \"varnel7v/opacity/hot_edges.h\"\n\n"
           "namespace varnel7v {\n\n"
           "const std::array<double, hot_width> hot_edges[hot_num] = {\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      out << "    // " << i + 1 << ": " << rows[i].name << "\n    {";
      for (int k = 0; k < 7; ++k) out << (k ? ", " : "") << rows[i].text[k];
      out << "},\n";
    }
    out << "};\n\n}  // namespace varnel7v\n";
    generated_source::write_file(argv[2], out.str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hot_edges_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
