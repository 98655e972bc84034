// Writing a generated table source.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ion_edges {

// Every line of `text` as a "// " comment line.
inline std::string comment_lines(const std::string& text) {
  std::ostringstream out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out << "// " << line << "\n";
  return out.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  if (!(file << text)) throw std::runtime_error("cannot write " + path);
}

}  // namespace ion_edges
