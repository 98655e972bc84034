// What the atomic reader derives from a line's species and flags: its
// window class, its ion, its line type and its place among the species
// with departure coefficients.
#pragma once

#include <array>
#include <cstdint>

namespace orvik {

// x truncated toward zero, saturated to the 32-bit range (0 for NaN): the
// fields of a list can hold values no integer holds.
std::int32_t truncate_to_int(float x);

// Wing half-widths in nm by window class 1..7: how far outside the run's
// range a line of that class still matters.
inline constexpr std::array<float, 7> dellim{100.0f, 30.0f, 10.0f, 3.0f,
                                             1.0f,   0.3f,  0.1f};

// Window class 1..7 from the strength digit: 8 - digit, so a blank digit
// gives the narrowest class 7 and the digits 7, 8 and 9 the widest, class
// 1; every hydrogen line is of class 1.
std::int32_t window_class(std::int32_t linesize, float code);

// The ion of an atomic species code Z + q/100.
struct Ion {
  std::int32_t nelem = 0;    // Z
  std::int32_t icharge = 0;  // q, electrons removed
  float zeff = 1.0f;         // q + 1
  std::int32_t nelion = 0;   // ion index 6 (Z - 1) + q + 1, with the
                             // iron-group variant for q > 5
};
Ion ion_of(float code);

// The species whose lines with level indices go to tape 19, in the order
// the line-opacity step numbers them.
inline constexpr std::array<float, 17> codex{
    1.0f,  2.0f,  2.01f,  6.0f,  6.01f, 12.0f, 12.01f, 13.0f, 13.01f,
    14.0f, 14.01f, 20.0f, 20.01f, 8.0f, 11.0f, 5.0f,   19.0f};

// 1-based position of `code` in `codex`, or 0 when it is not there.
std::int32_t codex_position(float code);

// Line type: 0 ordinary; -1 hydrogen, -2 deuterium, -3 helium 4, -4 helium
// 3, -6 He II; 1 autoionizing ("AUT"), 3 with partial redistribution
// ("PRD"); for a continuum line the integer part of J of its second level.
std::int32_t line_type(float code, std::int32_t iso1,
                       const std::array<char, 3>& auto_, bool continuum,
                       float xjp);

}  // namespace orvik
