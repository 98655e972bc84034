// A table of the listing written in one statement: its layout holds the
// heading and, after a slash, the row group, which the layout repeats (by
// reversion) once for every depth in the write list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/layout.h"

namespace varnel7v {

// The write list of a table, row after row: each row a depth number and
// its values.
class TableItems {
 public:
  void row(std::int32_t depth, std::initializer_list<double> values);

  // Writes the whole list by `layout` on the listing unit.
  void write(const common::Layout& layout) const;

 private:
  std::vector<common::OutItem> items_;
};

}  // namespace varnel7v
