/*
 * Splits a data file into lines and turns each line whose fields all parse fully as numbers into a
 * vector of doubles, so headings and comments drop out. numeric_rows keeps only the rows with the
 * requested field count.
 */
#include "text_table.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cool_gen {

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> numeric_fields(const std::string& line) {
  std::istringstream fields(line);
  std::vector<double> values;
  for (std::string field; fields >> field;) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(field.c_str(), &end);
    // A field with trailing characters, or one out of range so that strtod sets errno (such as
    // 1e999), rejects the whole line.
    if (end != field.c_str() + field.size() || errno != 0) return {};
    values.push_back(v);
  }
  return values;
}

std::vector<std::vector<double>> numeric_rows(const std::string& path, std::size_t count) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : read_lines(path)) {
    std::vector<double> v = numeric_fields(line);
    if (v.size() == count) rows.push_back(std::move(v));
  }
  if (rows.empty()) throw std::runtime_error("no table rows in " + path);
  return rows;
}

}  // namespace cool_gen
