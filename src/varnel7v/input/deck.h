// Working parts of the deck reader shared by its keyword handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "varnel7v/input/scanner.h"
#include "varnel7v/records/arrays.h"
#include "varnel7v/records/text_cell.h"

namespace varnel7v::deck {

// The card being read: columns 1..80 at [0..79] and at [80] the blank
// column 81 that stands behind every card, so that a word or number in
// column 80 ends there.
inline std::array<text_cell, 81> card = filled<text_cell, 81>(blank_cell);

// Sub-keywords.
inline constexpr std::int32_t word_on = keyword_code("ON");
inline constexpr std::int32_t word_off = keyword_code("OFF");

// What the reader does when a handler is done: look for a further keyword
// on the same card behind the last number read, read the next card, or
// return from readin.
enum class then { next_word, next_card, finish };

// Reads the next card of unit 5 into columns 1..80.
void read_card();

// Writes " I DO NOT UNDERSTAND " with the card and stops the run.
[[noreturn]] void not_understood();

// A deck value that would overrun a fixed array or cannot be used: writes
// `message` (leading blank, upper case, as the reader's messages are) with
// the card to unit 6 and stops the run with a non-zero status.
[[noreturn]] void refuse(std::string_view message, std::string_view reason);

// A count, index or switch read as a number: the value truncated toward
// zero to a 32-bit integer.  A value that is not a number, infinite or
// beyond 32 bits is refused.
std::int32_t to_integer(double x);

// A depth count of the deck, from `lowest` (1, or 2 where a grid, an
// integration or an interpolation needs two points) to 99.
std::int32_t depth_count(double x, std::int32_t lowest);

// TEFF: the effective temperature and the target flux that goes with it.
void set_teff(double t);
// GRAVITY: a value below 10 is a log10 g.
double gravity_value(double g);

// The keyword handlers.  `mode` is that of readin.
then teff_card(std::int32_t mode);
then gravity_card(std::int32_t mode);
then opacity_card(std::int32_t mode);
then iterations_card(std::int32_t mode);
then molecules_card(std::int32_t mode);
then calculate_card(std::int32_t mode);
then abundance_card(std::int32_t mode);
then print_card(std::int32_t mode);
then punch_card(std::int32_t mode);
then read_keyword_card(std::int32_t mode);
then lte_card(std::int32_t mode);
then nlte_card(std::int32_t mode);
then begin_card(std::int32_t mode);
then scattering_card(std::int32_t mode);
then end_card(std::int32_t mode);
then title_card(std::int32_t mode);
then convection_card(std::int32_t mode);
then turbulence_card(std::int32_t mode);
then change_card(std::int32_t mode);
then surface_card(std::int32_t mode);
then pressure_card(std::int32_t mode);
then correction_card(std::int32_t mode);
then wavelength_card(std::int32_t mode);
then scale_card(std::int32_t mode);
then call_card(std::int32_t mode);

// Sub-keywords of READ.
then read_frequencies();
then read_deck(bool accelerations);
then read_departure();
then read_starting();

}  // namespace varnel7v::deck
