/*
 * Returns the rows of the anchored block of a derived cross-section table. It checks that each row
 * starts with its expected temperature and holds the expected count of values, then drops that
 * temperature column.
 */
#include "photodissociation.h"

#include <stdexcept>

#include "text_table.h"

namespace cool_gen {

std::vector<std::vector<double>> anchored_cross_sections(const std::string& data_dir,
                                                         const std::string& file, int columns) {
  const std::string path = data_dir + "/opacity/ch_oh_photodissociation/" + file;
  std::vector<std::vector<double>> rows;
  bool in_block = false;
  for (const std::string& line : read_lines(path)) {
    // Every "# block" heading switches blocks, so rows are taken only between "# block anchored"
    // and the next heading.
    if (line.rfind("# block", 0) == 0) {
      in_block = line == "# block anchored";
      continue;
    }
    if (!in_block) continue;
    std::vector<double> v = numeric_fields(line);
    if (v.empty()) continue;
    if (static_cast<int>(v.size()) != columns + 1 ||
        v[0] != 2000.0 + 500.0 * static_cast<double>(rows.size()))
      throw std::runtime_error("unexpected row in the anchored block of " + path);
    v.erase(v.begin());
    rows.push_back(std::move(v));
  }
  if (rows.size() != 15) throw std::runtime_error("no 15-row anchored block in " + path);
  return rows;
}

}  // namespace cool_gen
