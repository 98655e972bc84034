// Reading a statement's items from records by a layout.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/layout_walk.h"

namespace common {
namespace {

// Aw into a cell of length L: the field's rightmost L characters when
// w >= L, otherwise its w characters followed by blanks.  `field` may be
// short of w where the record ends; the missing columns are blanks.
void get_text_field(char* cell, std::size_t length, std::string_view field,
                    std::size_t width) {
  // The cell is blanked first, so every column not copied stays blank. Example: A4 into a 2-byte
  // cell from "WXYZ" gives from = 2 and copies "YZ"; A1 into a 4-byte cell from "Q" gives "Q   ".
  std::memset(cell, ' ', length);
  const std::size_t from = width >= length ? width - length : 0;
  // When the record ends before `from`, nothing is copied and the cell stays all blanks.
  if (from < field.size()) {
    const std::size_t n = std::min(field.size() - from, length);
    std::memcpy(cell, field.data() + from, n);
  }
}

[[noreturn]] void mismatch(std::size_t item) {
  throw std::invalid_argument("item " + std::to_string(item + 1) +
                              " does not suit its layout descriptor");
}

class Reader {
 public:
  Reader(std::span<const InItem> items, RecordSource source, void* context)
      : items_(items), source_(source), context_(context) {}

  bool data(const Descriptor& d, std::size_t index, int scale) {
    const InItem& item = items_[index];
    const std::size_t width = static_cast<std::size_t>(d.width);
    // `take` advances the column by the full width even past the record's end, so later fields
    // keep their positions.
    const std::string_view field = take(width);
    using Kind = Descriptor::Kind;
    switch (d.kind) {
      case Kind::integer: {
        if (item.kind != OutItem::Kind::integer) mismatch(index);
        const auto v = parse_integer_field(field);
        // A failed conversion records its description in `failure_` and returns false, which
        // abandons the rest of the statement; the target keeps its old value.
        if (!v) return conversion_failure(field, width);
        *static_cast<std::int32_t*>(item.target) = *v;
        break;
      }
      case Kind::text:
        if (item.kind != OutItem::Kind::text) mismatch(index);
        get_text_field(static_cast<char*>(item.target), item.length, field,
                       width);
        break;
      default:
        if (item.kind == OutItem::Kind::real64) {
          const auto v = parse_real_field(field, d.decimals, scale);
          if (!v) return conversion_failure(field, width);
          *static_cast<double*>(item.target) = *v;
        } else if (item.kind == OutItem::Kind::real32) {
          const auto v = parse_real32_field(field, d.decimals, scale);
          if (!v) return conversion_failure(field, width);
          *static_cast<float*>(item.target) = *v;
        } else {
          mismatch(index);
        }
        break;
    }
    return true;
  }
  // A literal on input stands for the columns it would occupy.
  bool literal(std::string_view text) {
    // The literal's characters are not compared with the record; only its length moves the column.
    column_ += text.size();
    return true;
  }
  bool skip(int columns) {
    column_ += static_cast<std::size_t>(columns);
    return true;
  }
  bool next_record() {
    // An empty result from the source means end of file; the failure is kept and the walk is
    // abandoned.
    const auto next = source_(context_);
    if (!next) {
      failure_ = ReadFailure{ReadFailure::Kind::end_of_file,
                             "end of file during read"};
      return false;
    }
    // `record_` is only a view, so the text the source returned must stay valid until the next
    // record is taken.
    record_ = *next;
    column_ = 0;
    return true;
  }

  std::optional<ReadFailure>& failure() { return failure_; }

 private:
  // The next `width` columns of the record; fewer where the record ends.
  std::string_view take(std::size_t width) {
    // Clamping the start keeps `substr` from throwing once the column has passed the record's end;
    // the field is then empty.
    const std::size_t start = std::min(column_, record_.size());
    column_ += width;
    return record_.substr(start, width);
  }

  bool conversion_failure(std::string_view field, std::size_t width) {
    // `column_` has already moved past the field, so this is its one-based first column. Example:
    // an I5 read from column 0 leaves `column_` at 5 and reports columns 1-5.
    const std::size_t first = column_ - width + 1;
    failure_ = ReadFailure{
        ReadFailure::Kind::conversion,
        "input conversion error in field \"" + std::string(field) +
            "\" (columns " + std::to_string(first) + "-" +
            std::to_string(column_) + ")"};
    return false;
  }

  std::span<const InItem> items_;
  RecordSource source_;
  void* context_;
  std::string_view record_;
  std::size_t column_ = 0;
  std::optional<ReadFailure> failure_;
};

}  // namespace

std::optional<ReadFailure> read_records(const Layout& layout,
                                        std::span<const InItem> items,
                                        RecordSource next_record,
                                        void* context) {
  Reader reader(items, next_record, context);
  // The first record is read before the walk; if there is none, the walk never runs and the
  // end-of-file failure is returned. No record is taken after the walk ends, and an empty result
  // means success.
  if (reader.next_record()) walk_layout(layout, items.size(), reader);
  return std::move(reader.failure());
}

}  // namespace common
