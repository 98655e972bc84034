/*
 * Writes the four fixture files a recipe describes: a formatted control card, a binary continuum
 * table, a binary synthesis file and a text model deck. The two binary writers share one edge
 * table of frequency, wavelength and wavenumber per edge. They pad each depth table to 1131 values
 * and each opacity record to 99 depths. write_synthesis copies the lines, fixes their peaks,
 * builds each line's centre opacity per depth, then sums profile times centre opacity at every
 * grid point before appending the line entries. Open and format failures go to fail.
 */
#include "writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "profiles.h"
#include "record_writer.h"

namespace synthfix {

namespace {

// Three nodes per interval give 3 × 377 = 1131 values, the per-depth table size the continuum file
// declares.
constexpr int max_edges = 377;
constexpr int table_values = 3 * max_edges;  // three nodes per edge interval
constexpr int depth_values = 99;
// Speed of light in nm/s, so light_nm / w gives Hz for w in nm; 500 nm gives about 5.996e14 Hz.
constexpr double light_nm = 2.99792458e17;
// Log10 standing for "no opacity": the spectrum program interpolates the
// logarithms, and a true -infinity would turn into NaN between the nodes.
constexpr double log_of_nothing = -99.0;

// Zero, negative and NaN inputs all fail the test and map to -99, and tiny positives such as
// 1e-120 are clamped up to -99.
double log_opacity(double value) {
  return value > 0.0 ? std::max(std::log10(value), log_of_nothing) : log_of_nothing;
}

void put_edge_table(RecordWriter& out, const std::vector<double>& edges) {
  // The edge count leads the same record as the triples.
  out.put_i32(static_cast<std::int32_t>(edges.size()));
  for (double w : edges) {
    out.put_f64(light_nm / w);  // frequency, Hz
    out.put_f64(w);             // wavelength, nm
    out.put_f64(1e7 / w);       // wavenumber, cm-1
  }
  out.end_record();
}

// One depth record: the log10 of the law at the left edge, the midpoint and
// the right edge of every edge interval; unused intervals hold zeros.
void put_depth_table(RecordWriter& out, const OpacityLaw& law,
                     const std::vector<double>& edges, double rhox) {
  int written = 0;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const double a = edges[i], b = edges[i + 1];
    out.put_f64(log_opacity(law.at(a, rhox)));
    out.put_f64(log_opacity(law.at((a + b) * 0.5, rhox)));
    out.put_f64(log_opacity(law.at(b, rhox)));
    written += 3;
  }
  // Pads up to 1131 values; four edges make three intervals, so 9 values are written and 1122
  // zeros follow.
  for (; written < table_values; ++written) out.put_f64(0.0);
  out.end_record();
}

void put_text10(RecordWriter& out, const std::string& text) {
  // Keeps at most the first 10 characters of the label and hands them to a 16-wide text field.
  out.put_text(text.substr(0, std::min<std::size_t>(text.size(), 10)), 16);
}

void put_line_record(RecordWriter& out, const Line& line) {
  // A line that carries its raw record bytes is copied verbatim; only lines without them are built
  // field by field in this fixed order.
  if (!line.record.empty()) {
    out.put_raw(line.record);
    return;
  }
  const LineFields& f = line.fields;
  out.put_f64(f.wl);
  out.put_f64(f.e);
  out.put_f64(f.ep);
  put_text10(out, f.label);
  put_text10(out, f.labelp);
  put_text10(out, f.other1);
  put_text10(out, f.other2);
  out.put_f64(line.wlvac);
  out.put_f64(0.0);  // center
  out.put_f64(0.0);  // concen
  out.put_i32(f.nelion);
  out.put_f32(f.gammar);
  out.put_f32(f.gammas);
  out.put_f32(f.gammaw);
  out.put_text(f.ref, 4);
  out.put_i32(f.nblo);
  out.put_i32(f.nbup);
  out.put_i32(f.iso1);
  out.put_f32(f.x1);
  out.put_i32(f.iso2);
  out.put_f32(f.x2);
  out.put_f32(f.gflog);
  out.put_f32(f.xj);
  out.put_f32(f.xjp);
  out.put_f32(f.code);
  out.put_f32(f.elo);
  out.put_f32(f.gf);
  out.put_f32(f.gs);
  out.put_f32(f.gr);
  out.put_f32(f.gw);
  out.put_f32(f.dwl);
  out.put_f32(f.dgflog);
  out.put_f32(f.dgammar);
  out.put_f32(f.dgammas);
  out.put_f32(f.dgammaw);
  out.put_f32(f.extra1);
  out.put_i32(f.extra2);
  out.put_f32(f.extra3);
}

}  // namespace

void write_card(const Recipe& r) {
  std::string record;
  for (double v : r.card) {
    char field[64];
    // Each value must print as exactly 10 characters; -1.5 gives "  -1.50000" and passes, while
    // 12345.5 gives 11 characters and is rejected.
    const int n = std::snprintf(field, sizeof field, "%10.5f", v);
    if (n != 10) fail("a control card value does not fit F10.5");
    record += field;
  }
  std::FILE* f = std::fopen(r.card_path.c_str(), "w");
  // The first failing step among open, write and close stops the chain and reports the path.
  if (f == nullptr || std::fprintf(f, "%s\n", record.c_str()) < 0 || std::fclose(f) != 0)
    fail("cannot write " + r.card_path);
}

void write_continuum(const Recipe& r, const Model& m) {
  RecordWriter out(r.continuum_path);
  out.put_i32(static_cast<std::int32_t>(m.rhox.size()));
  out.end_record();
  put_edge_table(out, r.edges);
  // A second record holds the frequencies alone, without wavelengths or wavenumbers.
  out.put_i32(static_cast<std::int32_t>(r.edges.size()));
  for (double w : r.edges) out.put_f64(light_nm / w);
  out.end_record();
  out.put_i32(0);
  out.end_record();
  for (std::size_t j = 0; j < m.rhox.size(); ++j) {
    // The 1-based depth index brackets the two tables, once before and once after.
    out.put_i32(static_cast<std::int32_t>(j + 1));
    out.put_f64(m.rhox[j]);
    out.end_record();
    put_depth_table(out, r.absorption, r.edges, m.rhox[j]);
    put_depth_table(out, r.scattering, r.edges, m.rhox[j]);
    out.put_i32(static_cast<std::int32_t>(j + 1));
    out.end_record();
  }
  out.close();
}

void write_synthesis(const Recipe& r, const Grid& grid, const Model& m) {
  // set_peak works on a copy, so the recipe's lines stay unchanged.
  std::vector<Line> lines = r.lines;
  for (Line& line : lines) set_peak(line);
  const std::size_t n = m.rhox.size();

  RecordWriter out(r.synthesis_path);
  out.put_f64(r.wlbeg);
  out.put_f64(r.resolu);
  out.put_f64(r.wlend);
  out.put_i32(grid.length);
  out.put_i32(static_cast<std::int32_t>(n));
  out.put_i32(r.linout);
  out.put_f32(r.turbv);
  out.put_i32(r.ifvac);
  out.end_record();
  put_edge_table(out, r.edges);

  // Each line's opacity scales with the continuous absorption at its own
  // centre, depth by depth.
  std::vector<std::vector<double>> centre(lines.size());
  // centre[k][j] is the line's eta times the continuous absorption at its vacuum wavelength and
  // depth j, reused both for the sums and for the line entries.
  for (std::size_t k = 0; k < lines.size(); ++k)
    for (double rhox : m.rhox)
      centre[k].push_back(lines[k].eta * r.absorption.at(lines[k].wlvac, rhox));

  std::vector<double> sum(n);
  // Grid points are numbered from 1 to grid.length.
  for (std::int32_t nu = 1; nu <= grid.length; ++nu) {
    const double wave = grid.wave(nu);
    std::fill(sum.begin(), sum.end(), 0.0);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const double phi = profile_at(lines[k], wave);
      for (std::size_t j = 0; j < n; ++j) sum[j] += phi * centre[k][j];
    }
    // Exactly 99 values go out per record: depths beyond the model are zero, and depths past 99
    // are not written.
    for (int j = 0; j < depth_values; ++j)
      out.put_f32(j < static_cast<int>(n) ? static_cast<float>(sum[j]) : 0.0f);
    out.end_record();
  }

  // The line count comes first, then one record per line with its entry and its 99 centre
  // opacities.
  out.put_i32(static_cast<std::int32_t>(lines.size()));
  out.end_record();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    put_line_record(out, lines[k]);
    for (int j = 0; j < depth_values; ++j)
      out.put_f32(j < static_cast<int>(n) ? static_cast<float>(centre[k][j]) : 0.0f);
    out.end_record();
  }
  out.close();
}

void write_deck(const Recipe& r, const Model& m) {
  std::FILE* f = std::fopen(r.deck_path.c_str(), "w");
  if (f == nullptr) fail("cannot write " + r.deck_path);
  std::fprintf(f, "TITLE %s\n", r.title.c_str());
  std::fprintf(f, "TEFF %.1f GRAVITY %.5f LTE\n", r.teff, r.logg);
  if (r.ifsurf == 1) {
    std::fprintf(f, "SURFACE FLUX\n");
  } else {
    // The cosines go on continuation cards, eight to a card.
    std::fprintf(f, "SURFACE INTENSITY %zu\n", r.angles.size());
    // A card ends after every eighth cosine and after the last, so 10 angles give cards of 8 and
    // 2.
    for (std::size_t i = 0; i < r.angles.size(); ++i)
      std::fprintf(f, "%.6f%s", r.angles[i],
                   (i % 8 == 7 || i + 1 == r.angles.size()) ? "\n" : " ");
  }
  std::fprintf(f, "SCATTERING %s\n", r.deck_scattering ? "ON" : "OFF");
  std::fprintf(f, "READ DECK %zu\n", m.rhox.size());
  const double grav = std::pow(10.0, r.logg);
  for (std::size_t j = 0; j < m.rhox.size(); ++j) {
    // Gas pressure from hydrostatic equilibrium, a small electron pressure;
    // the spectrum program uses neither.
    const double p = grav * m.rhox[j];
    // Boltzmann's constant in cgs turns p into a number density, a ten-thousandth of which is
    // written as the electron density.
    const double xne = 1e-4 * p / (1.38054e-16 * m.t[j]);
    std::fprintf(f, "%s %s %.4E %.4E 1.0 0.0 0.0\n", deck_rhox(m.rhox[j]).c_str(),
                 deck_temperature(m.t[j]).c_str(), p, xne);
  }
  std::fprintf(f, "BEGIN\n");
  // Checking fclose catches buffered writes that failed to flush.
  if (std::fclose(f) != 0) fail("cannot write " + r.deck_path);
}

}  // namespace synthfix
