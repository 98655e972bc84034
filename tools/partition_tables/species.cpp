/*
 * Reads the atomic-levels data folder and turns it into Species records. The constructor parses
 * missing.txt once, storing a donor name per species (section A) and parent weight rows (section
 * B). species() then gives one element stage a bare nucleus, analytic hydrogen-like levels, its
 * own level file, an isoelectronic donor's levels with scaled energies, or a single ground level,
 * rereading level files from disk on each call. parent_weights fills the parent ground weights
 * from the file header, then missing.txt, then the parent's own file, then the donor's header.
 */
#include "species.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "elements.h"

namespace partition_tables {

// One level file as read by read_level_file; the ip and parent fields stay negative when the
// header lacks their key.
struct DataFolder::LevelFile {
  int z = 0;
  int stage = 0;
  int electrons = 0;
  std::string source;                // first word of the source line: NIST, CHIANTI
  double ip_used_cm = -1.0;          // < 0: not given (donor-only lists)
  double ip_source_cm = -1.0;        // the source's own series limit
  ParentWeights parent;              // from the header, < 0 where NA
  // Sums every E = 0 row, so a ground level split over several rows adds up; parent_weights uses
  // it as the level weight of the stage below.
  double ground_g = 0.0;             // weight of the E = 0 row
  std::vector<double> energy_cm, weight;
};

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Each field is trimmed; getline drops an empty field after a final separator, but keeps empty
// fields in the middle.
std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string f;
  while (std::getline(in, f, sep)) fields.push_back(trim(f));
  return fields;
}

// Leading number of a text ("13/NA" -> 13 with the rest "/NA"); -1 when the
// text does not start with a number (NA, -).
double leading_number(const std::string& text, std::size_t* used = nullptr) {
  std::size_t n = 0;
  double v = -1.0;
  try {
    // stod throws when no number starts the text; any throw gives -1 with nothing used.
    v = std::stod(text, &n);
  } catch (const std::exception&) {
    n = 0;
    v = -1.0;
  }
  if (used) *used = n;
  return v;
}

std::string file_name(const std::string& species) {
  std::string f = species;
  std::replace(f.begin(), f.end(), ' ', '_');
  return f + ".txt";
}

}  // namespace

DataFolder::DataFolder(std::string dir) : dir_(std::move(dir)) {
  const std::string path = dir_ + "/atomic-levels/missing.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  char section = ' ';
  std::string line;
  while (std::getline(in, line)) {
    // Only the letter after "## " selects the section parser; rows before any section or in other
    // sections are ignored.
    if (line.rfind("## ", 0) == 0) {
      section = line.size() > 3 ? line[3] : ' ';
      continue;
    }
    // This test comes after the section test, so a "## " line is never skipped as a comment.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = split(line, '|');
    if (section == 'A') {
      // species | Z | stage | electrons | table | donor (file) | scale | weights
      if (f.size() < 6) throw std::runtime_error("bad line in " + path + ": " + line);
      // The donor column is cut at its first '(' and trimmed; an entry starting with "none" is
      // stored empty, meaning no donor. A repeated species keeps its last row.
      const std::string donor = trim(f[5].substr(0, f[5].find('(')));
      donors_[f[0]] = donor.rfind("none", 0) == 0 ? "" : donor;
    } else if (section == 'B') {
      // species | parent | donor of the parent | donor's level/term weights
      if (f.size() < 4) throw std::runtime_error("bad line in " + path + ": " + line);
      ParentWeights w;
      std::size_t used = 0;
      // Weights are read as "level/term", e.g. "4/28" gives level 4 and term 28; with nothing
      // after a slash, term keeps its default.
      w.level = leading_number(f[3], &used);
      if (w.level >= 0.0 && used < f[3].size() && f[3][used] == '/')
        w.term = leading_number(f[3].substr(used + 1));
      if (w.level < 0.0) {
        // "level g N known; ..." or no donor at all (weight 1 by default).
        const std::string known = "level g ";
        w.level = f[2].rfind(known, 0) == 0 ? leading_number(f[2].substr(known.size()))
                                            : 1.0;
      }
      parent_rows_[f[0]] = w;
    }
  }
  // Both sections must yield at least one row, so a truncated file fails here rather than at
  // lookup.
  if (donors_.empty() || parent_rows_.empty())
    throw std::runtime_error("no donor or parent lists in " + path);
}

std::string DataFolder::levels_path(const std::string& name) const {
  return dir_ + "/atomic-levels/levels/" + file_name(name);
}

bool DataFolder::has_level_file(const std::string& name) const {
  // An unreadable file counts as absent, so species() falls back to the donor list.
  return std::ifstream(levels_path(name)).good();
}

DataFolder::LevelFile DataFolder::read_level_file(const std::string& name) const {
  const std::string path = levels_path(name);
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  LevelFile file;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      // Header lines are "# key: value"; unknown keys are skipped.
      const std::string key = trim(line.substr(1, colon - 1));
      const std::string value = trim(line.substr(colon + 1));
      if (key == "Z") file.z = std::stoi(value);
      else if (key == "stage") file.stage = std::stoi(value);
      else if (key == "electrons") file.electrons = std::stoi(value);
      else if (key == "source") file.source = value.substr(0, value.find(' '));
      else if (key == "ip_used_cm") file.ip_used_cm = leading_number(value);
      else if (key == "ip_source_cm") file.ip_source_cm = leading_number(value);
      else if (key == "parent_ground_level_g") file.parent.level = leading_number(value);
      else if (key == "parent_ground_term_g") file.parent.term = leading_number(value);
      continue;
    }
    std::istringstream fields(line);
    double e = 0.0, g = 0.0;
    // Each row must start with two non-negative numbers; anything after them is ignored.
    if (!(fields >> e >> g) || e < 0.0 || g < 0.0)
      throw std::runtime_error("bad level row in " + path + ": " + line);
    if (e == 0.0) file.ground_g += g;
    if (g > 0.0) {  // rows without J add nothing
      file.energy_cm.push_back(e);
      file.weight.push_back(g);
    }
  }
  // The electron count must equal z - stage + 1, e.g. Z 26 at stage 2 needs 25.
  if (file.z < 1 || file.stage < 1 || file.electrons != file.z - file.stage + 1 ||
      file.ip_source_cm <= 0.0 || file.energy_cm.empty() || file.ground_g <= 0.0)
    throw std::runtime_error("incomplete level file " + path);
  // The donor loop in species() relies on this order when it stops at the first level at or above
  // the limit.
  if (!std::is_sorted(file.energy_cm.begin(), file.energy_cm.end()))
    throw std::runtime_error("levels not in ascending energy in " + path);
  return file;
}

DataFolder::ParentWeights DataFolder::parent_weights(int z, int stage,
                                                     const LevelFile* own,
                                                     const std::string& donor) const {
  const std::string name = species_name(z, stage);
  ParentWeights w;
  // When stage == z the species has one electron and its parent is the bare nucleus, with weight 1
  // for both level and term.
  if (stage == z) {  // the next stage is the bare nucleus
    w.level = w.term = 1.0;
    return w;
  }
  if (own) w = own->parent;
  const auto row = parent_rows_.find(name);
  if (row != parent_rows_.end()) {
    if (w.level < 0.0) w.level = row->second.level;
    if (w.term < 0.0) w.term = row->second.term;
  }
  const std::string parent = species_name(z, stage + 1);
  // The parent's own file supplies only the level weight; a term still missing is raised to it
  // below.
  if (w.level < 0.0 && stage + 1 <= 30 && has_level_file(parent))
    w.level = read_level_file(parent).ground_g;
  if (w.level < 0.0 && !donor.empty()) {
    // The donor's next stage is isoelectronic with this stage's.
    const LevelFile d = read_level_file(donor);
    // Overwrites both weights, including any term found earlier, with the donor file's parent
    // header.
    w = d.parent;
  }
  if (w.level <= 0.0) throw std::runtime_error("no ground weight for the stage above " + name);
  // E.g. level 4 with term -1 gives term 4.
  if (w.term < w.level) w.term = w.level;
  return w;
}

Species DataFolder::species(int z, int stage) const {
  Species s;
  s.z = z;
  s.stage = stage;
  s.ip_cm = ionization_cm(z, stage);
  s.series_cm = s.ip_cm;
  const std::string name = species_name(z, stage);
  // A stage with no electrons keeps empty level lists; counted_levels gives it U = 1.
  if (stage == z + 1) {
    s.kind = Species::Kind::bare_nucleus;
    s.origin = "bare nucleus";
    return s;
  }
  std::string donor;
  // Only one-electron ions with z >= 3 take analytic levels; z = 1 and 2 fall through to the file
  // lookup.
  if (s.electrons() == 1 && z >= 3) {
    s.kind = Species::Kind::hydrogen_like;
    s.origin = "hydrogen-like, analytic";
  } else if (has_level_file(name)) {
    const LevelFile f = read_level_file(name);
    if (f.z != z || f.stage != stage)
      throw std::runtime_error("level file of " + name + " names another species");
    // The file's potential must match ionization_cm to a relative 1e-9; a missing key (-1) fails
    // here.
    if (std::fabs(f.ip_used_cm - s.ip_cm) > 1e-9 * s.ip_cm)
      throw std::runtime_error("ionization potential of " + name +
                               " differs from the level file's");
    // series_cm takes the source's own limit, while ip_cm keeps the tabulated potential.
    s.series_cm = f.ip_source_cm;
    s.energy_cm = f.energy_cm;
    s.weight = f.weight;
    s.origin = f.source + " list";
    const ParentWeights w = parent_weights(z, stage, &f, "");
    s.parent_level_g = w.level;
    s.parent_term_g = w.term;
    return s;
  } else {
    const auto d = donors_.find(name);
    if (d == donors_.end()) throw std::runtime_error("no level data for " + name);
    donor = d->second;
    if (donor.empty()) {
      s.energy_cm = {0.0};
      s.weight = {1.0};
      s.level_data = false;
      s.origin = "no levels known: ground level of weight 1";
    } else {
      const LevelFile f = read_level_file(donor);
      if (f.electrons != s.electrons())
        throw std::runtime_error("donor " + donor + " of " + name + " is not isoelectronic");
      // Energies scale with the stage (the screened charge) from donor to species.
      const double scale = static_cast<double>(stage) / f.stage;
      for (std::size_t i = 0; i < f.energy_cm.size(); ++i) {
        // Donor levels at or above the donor's own limit are dropped before scaling.
        if (f.energy_cm[i] >= f.ip_source_cm) break;
        s.energy_cm.push_back(f.energy_cm[i] * scale);
        s.weight.push_back(f.weight[i]);
      }
      s.origin = "isoelectronic " + donor + ", energies x " + std::to_string(stage) +
                 "/" + std::to_string(f.stage);
    }
  }
  // Hydrogen-like, donor-based and no-level species reach here; an empty donor string skips the
  // donor step.
  const ParentWeights w = parent_weights(z, stage, nullptr, donor);
  s.parent_level_g = w.level;
  s.parent_term_g = w.term;
  return s;
}

}  // namespace partition_tables
