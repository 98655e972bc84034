/*
 * Reports a line-list field that would not convert as a failure of the unit-file layer, giving the
 * record's number, its columns and their text.
 */
#include "common/line_list_record.h"

#include <string>

#include "common/units.h"

namespace common {

void ListRecord::conversion_failure(std::size_t first,
                                    std::size_t width) const {
  // The quoted text comes from `columns`, which is cut at the record's end, so it may be shorter
  // than the column range or empty.
  layer_failure(exit_conversion,
                "input conversion error in line " + std::to_string(number_) +
                    ", columns " + std::to_string(first) + "-" +
                    std::to_string(first + width - 1) + ": \"" +
                    std::string(columns(first, width)) + "\"",
                unit_);
}

}  // namespace common
