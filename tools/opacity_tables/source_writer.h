// Writes a generated table as C++ source: a header comment, the arrays, and
// the account of the given values that replace computed ones.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace opacity_tables {

// A value that the table must hold as given: it replaces the computed one,
// and the distance between the two goes into the file's header comment.
struct GivenCell {
  std::string where;   // e.g. "xn(level 1, point 29)"
  std::string text;    // the given value as written, e.g. "-17.1997147"
  double computed;     // the value the generator computed for the cell
  bool logarithmic;    // distance in dex (log10 tables) or relative
};

// "where = text (computed c, distance d)" for each cell.
std::vector<std::string> given_cell_report(const std::vector<GivenCell>& cells);

// binary32 and binary64 literals: the shortest text that reads back as the
// value (binary32 with the suffix f), or `digits` significant digits.
std::string float_literal(float value);
std::string double_literal(double value, int digits);

class SourceWriter {
 public:
  // `description`: the lines of the header comment after the generator
  // line, without the comment marks; `include` the table's header.
  SourceWriter(const std::vector<std::string>& description,
               const std::vector<GivenCell>& given, const std::string& include);

  // A definition `declaration = { ... };` of the literals in `values`
  // (row-major) for an array of the dimensions `shape`, `per_line` to a
  // line; `row_comment` names the innermost rows in turn in a comment above
  // each (empty: no comments).
  void array(const std::string& declaration, const std::vector<std::string>& values,
             const std::vector<int>& shape, int per_line,
             const std::vector<std::string>& row_comment = {});

  // Writes the file; throws when it cannot.
  void write(const std::string& path);

 private:
  std::ostringstream out_;
};

}  // namespace opacity_tables
