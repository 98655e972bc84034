// log10 frequencies and cross-sections of hydrogen levels 1..15 at the
// photoelectron energies ekarsas, from the exact non-relativistic
// cross-sections with the reduced mass of hydrogen.
#include <cmath>
#include <cstdio>
#include <vector>

#include "opacity_physics/constants.h"
#include "opacity_physics/hydrogenic.h"
#include "source_writer.h"
#include "tables.h"
#include "varnel7v/opacity/xkarsas_table.h"

namespace opacity_tables {
namespace {

using namespace opacity_physics;
using varnel7v::ekarsas;
using varnel7v::karsas_levels;
using varnel7v::karsas_points;
using varnel7v::karsas_sublevel_levels;

// m_e / mu - 1 of hydrogen; energies scale with mu, areas with (m_e/mu)^2.
constexpr double mass_ratio = m_electron / m_proton;
// This is the ionization frequency of hydrogen with its reduced mass: the infinite-mass value
// divided by 1 + m_e/m_p.
const double edge_hz = rydberg_cm * c_light / (1.0 + mass_ratio);
// Areas in a0^2 from hydrogenic.h scale by (1 + m_e/m_p)^2 for hydrogen's reduced mass.
const double area_cm2 = bohr_radius * bohr_radius * (1.0 + mass_ratio) * (1.0 + mass_ratio);

float log_frequency(int n, int i) {
  // The photon energy in units of the edge is the photoelectron energy plus the binding energy
  // 1/n^2 of level n. For n = 2 at kappa2 = 0, e = 0.25, and the log frequency is log10 edge_hz -
  // 0.602.
  const double e = static_cast<double>(ekarsas[i]) + 1.0 / (static_cast<double>(n) * n);
  return static_cast<float>(std::log10(e * edge_hz));
}

std::string label(const char* table, int n, int i) {
  char text[64];
  std::snprintf(text, sizeof text, "%s(level %d, point %d)", table, n, i + 1);
  return text;
}

}  // namespace

void write_karsas_tables(const std::string& out_dir) {
  // freqn and xn are filled entirely by the loop. xl is zero-initialized because only its entries
  // with l < n are computed, and the rest stay 0.
  float freqn[karsas_levels][karsas_points], xn[karsas_levels][karsas_points];
  float xl[karsas_sublevel_levels][karsas_sublevel_levels][karsas_points] = {};
  for (int n = 1; n <= karsas_levels; ++n) {
    for (int i = 0; i < karsas_points; ++i) {
      const double kappa2 = ekarsas[i];
      freqn[n - 1][i] = log_frequency(n, i);
      // This is the level's 2l + 1 weighted mean cross-section, converted from a0^2 to cm^2 before
      // taking log10.
      xn[n - 1][i] = static_cast<float>(std::log10(level_cross_section(n, kappa2) * area_cm2));
      // Sublevel values are computed only for the first karsas_sublevel_levels levels, and only
      // for l = 0..n-1.
      if (n <= karsas_sublevel_levels) {
        const std::vector<double> sigma = sublevel_cross_sections(n, kappa2);
        for (int l = 0; l < n; ++l)
          xl[n - 1][l][i] = static_cast<float>(std::log10(sigma[l] * area_cm2));
      }
    }
  }
  // The given values: the first and last points of levels 1 and 15.
  struct Given { float (*table)[karsas_points]; const char* name; int n, i; const char* text; };
  // Each entry names a table, a 1-based level, a 0-based point index and the given text.
  const Given given[] = {
      {freqn, "freqn", 1, 0, "19.5169811"},  {freqn, "freqn", 1, 28, "15.5169392"},
      {freqn, "freqn", 15, 0, "19.5169392"}, {freqn, "freqn", 15, 28, "13.1647558"},
      {xn, "xn", 1, 0, "-30.2744217"},       {xn, "xn", 1, 28, "-17.1997147"},
      {xn, "xn", 15, 0, "-36.154747"},       {xn, "xn", 15, 28, "-15.9383402"}};
  std::vector<GivenCell> cells;
  for (const Given& g : given) {
    // cell is a reference into the table, so the assignment below replaces the computed value
    // there after it has been recorded for the report.
    float& cell = g.table[g.n - 1][g.i];
    cells.push_back({label(g.name, g.n, g.i), g.text, cell, true});
    cell = std::stof(g.text);
  }
  for (const std::string& line : given_cell_report(cells)) std::printf("xkarsas: %s\n", line.c_str());

  SourceWriter source(
      {"Photoionization of hydrogen levels 1 to 15 for xkarsas (binary32): at",
       "the photoelectron energies ekarsas (units of the Rydberg of hydrogen),",
       "log10 of the photon frequency (Hz), log10 of the cross-section (cm2) of",
       "each level, the mean over its sublevels weighted by 2l + 1, and of each",
       "sublevel of levels 1 to 6.  Exact non-relativistic hydrogenic",
       "cross-sections: the radial dipole integrals from Burgess's recursion",
       "(Burgess 1965, Mem. R. astr. Soc. 69, 1; Storey & Hummer 1991, Comput.",
       "Phys. Commun. 66, 129), checked against direct numerical integration",
       "(tests/tools).  Reduced mass of hydrogen: ionization frequency",
       "R_inf c / (1 + m_e/m_p) = " + double_literal(edge_hz, 9) + " Hz, areas",
       "scaled by (1 + m_e/m_p)^2 (CODATA 2018)."},
      cells, "varnel7v/opacity/xkarsas_table.h");
  std::vector<std::string> rows;
  for (int n = 1; n <= karsas_levels; ++n) rows.push_back("level " + std::to_string(n));
  // The arrays are contiguous, so the flat walk from the first element lists them row-major in
  // their declared index order.
  const auto literals = [](const float* v, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(float_literal(v[i]));
    return out;
  };
  source.array("const float freqn[karsas_levels][karsas_points]",
               literals(&freqn[0][0], karsas_levels * karsas_points),
               {karsas_levels, karsas_points}, 6, rows);
  source.array("const float xn[karsas_levels][karsas_points]",
               literals(&xn[0][0], karsas_levels * karsas_points),
               {karsas_levels, karsas_points}, 6, rows);
  std::vector<std::string> sub_rows;
  // One label is made for each (n, l) pair, karsas_sublevel_levels squared in all. Pairs with l >=
  // n are marked as the zero padding left by the initialization above.
  for (int n = 1; n <= karsas_sublevel_levels; ++n)
    for (int l = 0; l < karsas_sublevel_levels; ++l)
      sub_rows.push_back("level " + std::to_string(n) + ", l = " + std::to_string(l) +
                         (l >= n ? " (not a sublevel: never read)" : ""));
  // The three-dimensional table is written with the (level, l) pairs as rows and the points across
  // each row.
  source.array(
      "const float xl[karsas_sublevel_levels][karsas_sublevel_levels][karsas_points]",
      literals(&xl[0][0][0], karsas_sublevel_levels * karsas_sublevel_levels * karsas_points),
      {karsas_sublevel_levels, karsas_sublevel_levels, karsas_points}, 6, sub_rows);
  source.write(out_dir + "/xkarsas_table.cpp");
}

}  // namespace opacity_tables
