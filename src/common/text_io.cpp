// Formatted text statements on units: the layout conversions of layout.h
// joined to the record transfer of units.h.
#include "common/text_io.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/units.h"

namespace common::detail {
namespace {

// The record a write statement is building, kept warm between statements.
std::string& record_scratch() {
  static std::string record;
  return record;
}

}  // namespace

std::vector<OutItem>& out_scratch() {
  static std::vector<OutItem> items;
  return items;
}

std::vector<InItem>& in_scratch() {
  static std::vector<InItem> items;
  return items;
}

void write_records(int unit, const Layout& layout,
                   std::span<const OutItem> items) {
  format_records(
      layout, items, record_scratch(),
      [](std::string_view record, void* context) {
        write_text_record(*static_cast<int*>(context), record);
      },
      &unit);
}

void read_items(int unit, const Layout& layout, std::span<const InItem> items) {
  const std::optional<ReadFailure> failure = read_records(
      layout, items,
      [](void* context) {
        return try_read_text_record(*static_cast<int*>(context));
      },
      &unit);
  if (!failure) return;
  layer_failure(failure->kind == ReadFailure::Kind::end_of_file
                    ? exit_end_of_file
                    : exit_conversion,
                failure->detail, unit);
}

}  // namespace common::detail
