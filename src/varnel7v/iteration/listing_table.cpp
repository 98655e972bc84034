/*
 * Builds a table's write list as one flat vector, each row an integer depth followed by real64
 * values, then formats it with a single layout and sends each finished record to the listing unit.
 */
#include "varnel7v/iteration/listing_table.h"

#include <string>
#include <string_view>

#include "common/units.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

void TableItems::row(std::int32_t depth, std::initializer_list<double> values) {
  items_.push_back({common::OutItem::Kind::integer, depth});
  for (const double v : values) {
    common::OutItem item{common::OutItem::Kind::real64};
    item.d = v;
    items_.push_back(item);
  }
}

void TableItems::write(const common::Layout& layout) const {
  std::string record;
  common::format_records(
      layout, items_, record,
      [](std::string_view r, void*) {
        common::write_text_record(listing_unit, r);
      },
      nullptr);
}

}  // namespace varnel7v
