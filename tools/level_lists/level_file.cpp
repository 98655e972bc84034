/*
 * Reads one stage's level file into header key/value strings and (energy, g) rows. It fails when
 * the file is missing, a row is malformed or the kept rows are not in ascending energy. number()
 * parses a header value afterwards.
 */
#include "level_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace level_lists {

double LevelFile::number(const std::string& key, double fallback) const {
  const auto it = header.find(key);
  if (it == header.end()) return fallback;
  std::istringstream field(it->second);
  double v;
  // A non-numeric value such as NA fails extraction and returns fallback.
  return field >> v ? v : fallback;
}

std::string roman(int stage) {
  static const char* const numerals[] = {"I",  "II",  "III", "IV", "V",
                                         "VI", "VII", "VIII", "IX", "X"};
  if (stage < 1 || stage > 10) throw std::runtime_error("stage out of range");
  return numerals[stage - 1];
}

LevelFile read_level_file(const std::string& data_dir, const std::string& symbol,
                          int stage) {
  LevelFile file;
  file.path = data_dir + "/atomic-levels/levels/" + symbol + "_" + roman(stage) + ".txt";
  std::ifstream in(file.path);
  if (!in) throw std::runtime_error("cannot read " + file.path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      const auto colon = line.find(':');
      // A header line is "# key: value". The key runs from column 2 up to the first colon. The
      // value keeps its leading space, which number() skips. Any other '#' line is ignored.
      if (line.size() > 2 && line[1] == ' ' && colon != std::string::npos)
        file.header[line.substr(2, colon - 2)] = line.substr(colon + 1);
      continue;
    }
    std::istringstream fields(line);
    LevelRow row;
    if (!(fields >> row.energy_cm >> row.g))
      throw std::runtime_error("bad level in " + file.path);
    // Rows with g <= 0 are dropped before the order check, so only the kept rows must ascend.
    if (row.g > 0.0) file.rows.push_back(row);
  }
  if (!std::is_sorted(file.rows.begin(), file.rows.end(),
                      [](const LevelRow& a, const LevelRow& b) {
                        return a.energy_cm < b.energy_cm;
                      }))
    throw std::runtime_error("levels not in ascending energy in " + file.path);
  return file;
}

}  // namespace level_lists
