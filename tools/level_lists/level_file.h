// One level list of the shared data folder:
// <data dir>/atomic-levels/levels/<Sym>_<Roman>.txt, header lines
// "# key: value", then one level per line "E_cm g flag notes" (NIST ASD and
// CHIANTI rows, ascending in energy).  See atomic-levels/README.md there.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace level_lists {

struct LevelRow {
  double energy_cm = 0.0;  // above the stage's ground level
  double g = 0.0;          // statistical weight
};

struct LevelFile {
  std::string path;
  std::map<std::string, std::string> header;
  std::vector<LevelRow> rows;  // rows without J (g = 0) left out

  // The header value of `key` as a number; `fallback` when the key is
  // missing or its value is not a number (NA).
  double number(const std::string& key, double fallback = 0.0) const;
};

// "I", "II", ... for stages 1..10.
std::string roman(int stage);

// Reads the list of element `symbol`, stage (1 = neutral); throws
// std::runtime_error when the file is missing, a row is malformed, or the
// rows are not in ascending energy.
LevelFile read_level_file(const std::string& data_dir, const std::string& symbol,
                          int stage);

}  // namespace level_lists
