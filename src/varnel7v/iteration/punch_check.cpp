/*
 * Checks whether a number written into a fixed-column card field will read back through the deck
 * reader's scanner. field_places walks a layout with place_finder to find each item's record,
 * first column, width and exponent flag. With those places, a caller can cut each field and the
 * character in front of it from a card and pass them to field_fault. field_fault returns the first
 * fault it meets, in the enumeration's order, using column_field_fault for the two checks that
 * also hold for cards read by their columns. card_fault_text gives the words of a report.
 */
#include "varnel7v/iteration/punch_check.h"

#include <cmath>
#include <cstdlib>

#include "common/layout_walk.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/text_cell.h"

namespace varnel7v {

namespace {

// Follows the writer's column through a layout.
class place_finder {
 public:
  explicit place_finder(std::vector<FieldPlace>& places) : places_(places) {}

  // Each data item is recorded at the current column, which then moves past its width; returning
  // true keeps the walk going to the next item.
  bool data(const common::Descriptor& d, std::size_t, int) {
    const auto width = static_cast<std::size_t>(d.width);
    places_.push_back({record_, column_, width,
                       d.kind == common::Descriptor::Kind::exponent});
    column_ += width;
    return true;
  }
  bool literal(std::string_view text) {
    column_ += text.size();
    return true;
  }
  bool skip(int columns) {
    column_ += static_cast<std::size_t>(columns);
    return true;
  }
  // A slash or reversion starts a new record and columns count from 0 again: in "I3,/,F6.2" the
  // F6.2 lies in record 1 at column 0.
  bool next_record() {
    ++record_;
    column_ = 0;
    return true;
  }

 private:
  std::vector<FieldPlace>& places_;
  std::size_t record_ = 0;
  std::size_t column_ = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The exponent of an exponent-form field: the digits behind its last sign
// (the letter before the sign is dropped for three-digit exponents).
int exponent_of(std::string_view field) {
  const std::size_t sign = field.find_last_of("+-");
  // With no sign, or a sign only in the first column, there is no exponent sign to read, so 0 is
  // returned and the exponent check passes.
  if (sign == std::string_view::npos || sign == 0) return 0;
  int e = 0;
  for (std::size_t i = sign + 1; i < field.size() && is_digit(field[i]); ++i) {
    // The magnitude is read whatever the sign, so E-40 gives 40. Accumulation stops above 100000
    // so a long digit run cannot overflow an int; that is still far above the limit.
    e = e < 100000 ? 10 * e + (field[i] - '0') : e;
  }
  return e;
}

// Whether the deck reader's scanner takes `field`, standing alone between
// blanks, back as `value` within read_back_tolerance.
bool reads_back_close(double value, std::string_view field) {
  std::vector<text_cell> card;
  // Each character becomes one cell, so the scanned card holds the field alone.
  for (const char ch : field) {
    card.push_back(make_cell(std::string_view(&ch, 1)));
  }
  const auto last = static_cast<std::int32_t>(card.size()) + 1;
  const ScannedNumber x = scan_number(card, 1, last, deck_exponent_limit);
  // A relative test. A value of 0.00316 written as "0.003" reads back about 5 per cent off and
  // fails, while "3.16E-3" passes. A value of 0 passes only on an exact read-back.
  return x.found &&
         std::fabs(x.value - value) <= read_back_tolerance * std::fabs(value);
}

}  // namespace

std::string_view card_fault_text(CardFault fault) {
  switch (fault) {
    case CardFault::none:
      break;
    case CardFault::not_finite:
      return "is not finite";
    case CardFault::overflow:
      return "does not fit its field";
    case CardFault::runs_into_previous:
      return "runs into the field before it";
    case CardFault::exponent_dropped:
      return "has an exponent the deck reader drops";
    case CardFault::rounds_to_zero:
      return "prints as zero";
    case CardFault::imprecise:
      return "does not read back within 0.5 per cent";
  }
  // CardFault::none has no words, so it gets an empty view.
  return "";
}

std::vector<FieldPlace> field_places(const common::Layout& layout,
                                     std::size_t item_count) {
  std::vector<FieldPlace> places;
  places.reserve(item_count);
  place_finder finder(places);
  common::walk_layout(layout, item_count, finder);
  return places;
}

CardFault column_field_fault(double value, std::string_view field) {
  if (!std::isfinite(value)) return CardFault::not_finite;
  if (field.find('*') != std::string_view::npos) return CardFault::overflow;
  return CardFault::none;
}

CardFault field_fault(double value, std::string_view field, char before,
                      bool exponent, bool to_tolerance) {
  const CardFault held = column_field_fault(value, field);
  if (held != CardFault::none) return held;
  // A field whose first column is not blank joins the word before it unless that word ends in a
  // blank or a comma: "12.5-3.4E+02" would be scanned as one number.
  if (!field.empty() && field.front() != ' ' && before != ' ' &&
      before != ',') {
    return CardFault::runs_into_previous;
  }
  if (exponent && exponent_of(field) >= deck_exponent_limit) {
    return CardFault::exponent_dropped;
  }
  // Only fields without an exponent are tested. A nonzero value printed as "0.000" has no nonzero
  // digit.
  if (value != 0.0 && !exponent &&
      field.find_first_of("123456789") == std::string_view::npos) {
    return CardFault::rounds_to_zero;
  }
  if (to_tolerance && !reads_back_close(value, field)) {
    return CardFault::imprecise;
  }
  return CardFault::none;
}

}  // namespace varnel7v
