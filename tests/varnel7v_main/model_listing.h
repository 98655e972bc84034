// The model listing of the iteration program read back by its columns:
// its lines, whether a text holds a value that is not a number, and the
// model table of the last iteration it lists.
#pragma once

#include <cctype>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a text holds a value that is not a number or infinite, as the
// listing and the punch print it: "nan", "inf" or "infinity" in any case as
// a word of its own letters (not a part of one such as INFINITE; digits
// and signs around it do not hide it).
inline bool holds_no_number(const std::string& text) {
  auto letter = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; };
  for (std::size_t at = 0; at < text.size();) {
    if (!letter(text[at])) {
      ++at;
      continue;
    }
    std::string word;
    for (; at < text.size() && letter(text[at]); ++at) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    }
    if (word == "nan" || word == "inf" || word == "infinity") return true;
  }
  return false;
}

// One row of the model table of an iteration.
struct ModelRow {
  double rhox, t, p, xne, rho, abross, height, tauros, fraction, accrad, flxerr,
      flxdrv;
};

// A field of a listed row; NaN where the value did not fit (asterisks).
inline double field(const std::string& row, std::size_t begin, std::size_t width) {
  const std::string text = row.substr(begin, width);
  if (text.find('*') != std::string::npos) return std::nan("");
  return std::stod(text);
}

// The model table of the last listed iteration, read by its columns
// (I3, E10.3, F9.1, 8E11.3, F14.3, F8.3).
inline std::vector<ModelRow> last_model_table(const std::string& listing) {
  const auto lines = lines_of(listing);
  std::size_t at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(" TEFF") &&
        lines[i].find("ITERATION") != std::string::npos) {
      at = i;
    }
  }
  std::vector<ModelRow> rows;
  for (std::size_t i = at + 3; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.size() != 132 ||
        std::stoi(l.substr(0, 3)) != static_cast<int>(rows.size()) + 1) {
      break;
    }
    ModelRow r{};
    r.rhox = field(l, 3, 10);
    r.t = field(l, 13, 9);
    double* e[] = {&r.p,      &r.xne,    &r.rho,      &r.abross,
                   &r.height, &r.tauros, &r.fraction, &r.accrad};
    for (std::size_t k = 0; k < 8; ++k) *e[k] = field(l, 22 + 11 * k, 11);
    r.flxerr = field(l, 110, 14);
    r.flxdrv = field(l, 124, 8);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace test_support
