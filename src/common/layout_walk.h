// Matching the items of one statement to a layout's descriptors; shared by
// the formatting and the reading side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "common/layout.h"

namespace common {

// Deepest nesting of groups a layout may have.
inline constexpr int max_group_depth = 16;

// Walks `layout` for a list of `item_count` items.  The visitor's callbacks
// each return false to abandon the statement:
//   data(descriptor, item_index, scale)  once per item, in order
//   literal(text), skip(columns)         as the descriptors are met
//   next_record()                        at a slash and at reversion
// The walk ends at the first data descriptor met with no items left, or at
// the layout's end when no items are left; returns false when abandoned.
// A layout that would revert without ever reaching a data descriptor
// cannot take the items and throws std::invalid_argument.
template <class Visitor>
bool walk_layout(const Layout& layout, std::size_t item_count,
                 Visitor& visitor) {
  using Kind = Descriptor::Kind;
  struct Level {
    std::size_t begin;
    std::int32_t left;
  };
  std::array<Level, max_group_depth> groups;
  int depth = 0;
  const auto ds = layout.descriptors();
  std::size_t pos = 0;
  std::size_t item = 0;
  int scale = 0;  // every statement starts at 0P
  bool took_item = false;
  for (;;) {
    if (pos == ds.size()) {
      if (item == item_count) return true;
      if (!took_item)
        throw std::invalid_argument("layout has no data descriptor for the "
                                    "items left");
      // Reversion: a new record, then the last top-level group again.
      if (!visitor.next_record()) return false;
      pos = layout.reversion_point();
      took_item = false;
      continue;
    }
    const Descriptor& d = ds[pos];
    switch (d.kind) {
      case Kind::group_begin:
        groups[depth++] = {pos, d.repeat};
        break;
      case Kind::group_end:
        if (--groups[depth - 1].left > 0) {
          pos = groups[depth - 1].begin;
        } else {
          --depth;
        }
        break;
      case Kind::scale:
        scale = d.width;
        break;
      case Kind::slash:
        if (!visitor.next_record()) return false;
        break;
      case Kind::skip:
        if (!visitor.skip(d.width)) return false;
        break;
      case Kind::literal:
        if (!visitor.literal(layout.literal(d))) return false;
        break;
      case Kind::integer:
      case Kind::fixed:
      case Kind::exponent:
      case Kind::text:
        for (std::int32_t r = 0; r < d.repeat; ++r) {
          if (item == item_count) return true;
          if (!visitor.data(d, item, scale)) return false;
          ++item;
        }
        took_item = true;
        break;
    }
    ++pos;
  }
}

}  // namespace common
