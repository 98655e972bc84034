// Writing a generated table source.
#pragma once

#include <sstream>
#include <string>

namespace ion_edges {

// Every line of `text` as a "// " comment line.
inline std::string comment_lines(const std::string& text) {
  std::ostringstream out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out << "// " << line << "\n";
  return out.str();
}

}  // namespace ion_edges
