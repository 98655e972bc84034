// Writing a statement's items by a layout into records.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/layout_walk.h"

namespace common {
namespace {

// Aw of a cell of length L: w - L blanks and the cell when w > L,
// otherwise the cell's leftmost w characters.
void put_text_field(std::string& out, TextCell cell, int width) {
  // The parser only accepts positive widths, so the conversion keeps the value. Example: A4 with a
  // cell "AB" (L = 2) writes two blanks and then "AB"; A1 with the same cell writes "A".
  const std::size_t w = static_cast<std::size_t>(width);
  if (w > cell.length) {
    out.append(w - cell.length, ' ');
    out.append(cell.chars, cell.length);
  } else {
    out.append(cell.chars, w);
  }
}

// `item` is a zero-based index, and the message counts items from 1.
[[noreturn]] void mismatch(std::size_t item) {
  throw std::invalid_argument("item " + std::to_string(item + 1) +
                              " does not suit its layout descriptor");
}

class Formatter {
 public:
  Formatter(std::span<const OutItem> items, std::string& record,
            RecordSink emit, void* context)
      : items_(items), record_(record), emit_(emit), context_(context) {
    // The record buffer belongs to the caller and may still hold text from an earlier statement,
    // so each statement starts it empty.
    record_.clear();
  }

  bool data(const Descriptor& d, std::size_t index, int scale) {
    const OutItem& item = items_[index];
    // Pending skips turn into blanks only here, before a field is written, so nX at the end of a
    // record adds nothing.
    pad();
    using Kind = Descriptor::Kind;
    switch (d.kind) {
      case Kind::integer:
        if (item.kind != OutItem::Kind::integer) mismatch(index);
        put_integer_field(record_, item.i, d.width);
        break;
      case Kind::text:
        if (item.kind != OutItem::Kind::text) mismatch(index);
        put_text_field(record_, item.t, d.width);
        break;
      // Fixed and exponent descriptors land here; a binary32 item is widened to double and goes
      // through the same real conversion.
      default:
        if (item.kind == OutItem::Kind::real64) {
          put_real(d, item.d, scale);
        } else if (item.kind == OutItem::Kind::real32) {
          put_real(d, static_cast<double>(item.f), scale);
        } else {
          mismatch(index);
        }
        break;
    }
    // Formatting never abandons the walk: a mismatch throws instead of returning false.
    return true;
  }
  bool literal(std::string_view text) {
    pad();
    record_.append(text);
    return true;
  }
  // Skipped columns become blanks only when something follows them.
  bool skip(int columns) {
    pending_blanks_ += static_cast<std::size_t>(columns);
    return true;
  }
  bool next_record() {
    // The record is handed over before it is cleared; any skips still pending are dropped with it.
    emit_(record_, context_);
    record_.clear();
    pending_blanks_ = 0;
    return true;
  }

 private:
  void pad() {
    record_.append(pending_blanks_, ' ');
    pending_blanks_ = 0;
  }
  void put_real(const Descriptor& d, double value, int scale) {
    if (d.kind == Descriptor::Kind::fixed) {
      put_fixed_field(record_, value, d.width, d.decimals, scale);
    } else {
      put_exponent_field(record_, value, d.width, d.decimals,
                         d.exponent_digits, scale, d.letter);
    }
  }

  std::span<const OutItem> items_;
  std::string& record_;
  RecordSink emit_;
  void* context_;
  std::size_t pending_blanks_ = 0;
};

}  // namespace

void format_records(const Layout& layout, std::span<const OutItem> items,
                    std::string& record, RecordSink emit, void* context) {
  Formatter formatter(items, record, emit, context);
  // The walk stops at the first data descriptor met once the items are used up, so literals after
  // the last item are written but those behind the next data descriptor are not.
  walk_layout(layout, items.size(), formatter);
  // Emits the last record, which may be empty.
  formatter.next_record();
}

}  // namespace common
