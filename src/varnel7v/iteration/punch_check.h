// Whether a punched number reads back: the deck reader's scanner takes a
// number as the characters between two blanks (or commas), reads an
// exponent only below 38 in magnitude, and knows no asterisks, infinities
// or NaNs; a field written by a fixed-column layout can break each rule.
// A card read by its columns holds its number unless the field shows none.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"

namespace varnel7v {

enum class CardFault {
  none,
  not_finite,          // NaN or an infinity
  overflow,            // the value does not fit its field: asterisks
  runs_into_previous,  // no blank in front: one word with the field before
  exponent_dropped,    // an exponent of 38 or more in magnitude
  rounds_to_zero,      // a nonzero value that prints as zero
  imprecise,           // reads back further off than read_back_tolerance
};

// How close a number must read back where its field is asked to (the
// abundance scale): a relative difference of 0.5 per cent.
inline constexpr double read_back_tolerance = 0.005;

// The words a report uses for a fault ("does not fit its field", ...).
std::string_view card_fault_text(CardFault fault);

// Where an item of a write lies: its record (0-based within the write),
// its first column (0-based) and its width, and whether its descriptor
// writes an exponent (E or D).
struct FieldPlace {
  std::size_t record = 0;
  std::size_t column = 0;
  std::size_t width = 0;
  bool exponent = false;
};

// The places of the first `item_count` items of a write by `layout`, found
// by walking the layout as the writer does (literals, skips, slashes,
// repeated groups and reversion).
std::vector<FieldPlace> field_places(const common::Layout& layout,
                                     std::size_t item_count);

// The fault of a number `value` written as `field` (the field's columns of
// the card) under a descriptor with (`exponent` true) or without an
// exponent; `before` is the character in front of the field (a blank at
// the start of the card).  Checked in the order of the enumeration; the
// last check, that the deck reader's scanner takes the field back within
// read_back_tolerance of the value, only when `to_tolerance` asks for it.
CardFault field_fault(double value, std::string_view field, char before,
                      bool exponent, bool to_tolerance = false);

// The fault of a number `value` written as `field` on a card that is read
// by its columns, as the surface-spectrum cards are (the deck reader never
// reads them, so its scanner's rules do not apply): only a value that is
// not finite or a field of asterisks holds no number.
CardFault column_field_fault(double value, std::string_view field);

}  // namespace varnel7v
