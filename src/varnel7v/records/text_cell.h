// Text cells: characters held in 8-byte number cells, padded with blanks.
//
// The deck's cards, the title and the scanner's last word hold one
// character per cell (the character and seven blanks, as a one-column text
// field read into an 8-byte cell gives it); labels hold up to eight.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace varnel7v {

using text_cell = std::array<char, 8>;

// `text` (at most 8 characters) left-justified and blank-filled.
constexpr text_cell make_cell(std::string_view text) {
  text_cell c{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < text.size() && i < c.size(); ++i) c[i] = text[i];
  return c;
}

inline constexpr text_cell blank_cell = make_cell("");

}  // namespace varnel7v
