// The card buffer, the reader's stops and its checked conversions.
#include <cmath>
#include <span>
#include <string>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"

namespace varnel7v::deck {

namespace {

// Leaves out column 81, so messages echo only the card's 80 columns and never the blank that
// stands behind it.
std::span<const text_cell> columns_1_to_80() {
  return std::span<const text_cell>(card).first(80);
}

}  // namespace

// Fills columns 1 to 80 only; column 81 keeps its blank, so a word or number in column 80 still
// ends there.
void read_card() { read_card_cells(std::span<text_cell>(card).first(80)); }

void not_understood() {
  static const common::Layout message{R"(" I DO NOT UNDERSTAND ",80A1)"};
  common::write_text(6, message, columns_1_to_80());
  common::error_stop("model deck card not understood: " +
                     card_text(columns_1_to_80()));
}

void refuse(std::string_view message, std::string_view reason) {
  // The message becomes a quoted literal in the layout, followed by the 80 card columns.
  const common::Layout layout{"\"" + std::string(message) + "\",80A1"};
  common::write_text(6, layout, columns_1_to_80());
  common::error_stop(std::string(reason) + ": " +
                     card_text(columns_1_to_80()));
}

std::int32_t to_integer(double x) {
  // Truncation comes before the range test, so 2147483647.9 passes as 2147483647 and -2.7 becomes
  // -2.
  const double whole = std::trunc(x);
  // Written so that a NaN fails the test.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    refuse(" NUMBER OUT OF RANGE ", "deck number out of the integer range");
  }
  return static_cast<std::int32_t>(whole);
}

std::int32_t depth_count(double x, std::int32_t lowest) {
  const std::int32_t n = to_integer(x);
  // With `lowest` 2, an input of 1.9 truncates to 1 and is refused.
  if (n < lowest || n > max_depth) {
    refuse(" BAD DEPTH COUNT ", "depth count out of range");
  }
  return n;
}

}  // namespace varnel7v::deck
