/*
 * Maps a molecular isotope number and species code to fixed isotope data, and builds the isotope
 * label. Rows of one iso stand together with rows naming a molecule ahead of a code-0 catch-all.
 * The first-match search in isotope_row therefore returns a molecule's own row when there is one,
 * and the catch-all otherwise.
 */
#include "pelmar/isotopes.h"

#include <string>

#include "common/layout.h"

namespace pelmar {
namespace {

// One table row: the key (iso, code) and the data returned for it.
struct Entry {
  std::int32_t iso;
  float code;  // 0: any molecule not named in an earlier row of `iso`
  IsotopeRow row;
};

// Rows of one `iso` stand together, those naming a molecule first.
constexpr std::array<Entry, 31> table{{
    {1, 0.0f, {240, 1, 1, 0.0f, 0.0f}},
    {12, 606.0f, {264, 12, 12, -0.005f, -0.005f}},
    {12, 608.0f, {276, 12, 16, -0.005f, -0.001f}},
    {12, 106.0f, {246, 1, 12, 0.0f, -0.005f}},
    {12, 0.0f, {270, 12, 14, -0.005f, -0.002f}},
    {13, 606.0f, {264, 12, 13, -0.005f, -1.955f}},
    {13, 608.0f, {276, 13, 16, -1.955f, -0.001f}},
    {13, 106.0f, {246, 1, 13, 0.0f, -1.955f}},
    {13, 0.0f, {270, 13, 14, -1.955f, -0.002f}},
    {14, 0.0f, {252, 1, 14, 0.0f, -0.002f}},
    {15, 607.0f, {270, 12, 15, -0.005f, -2.444f}},
    {15, 0.0f, {252, 1, 15, 0.0f, -2.444f}},
    {16, 0.0f, {258, 1, 16, 0.0f, -0.001f}},
    {17, 0.0f, {276, 12, 17, -0.005f, -3.398f}},
    {18, 814.0f, {330, 28, 18, -0.035f, -2.69f}},
    {18, 608.0f, {276, 12, 18, -0.005f, -2.69f}},
    {18, 0.0f, {258, 1, 18, 0.0f, -2.69f}},
    {24, 0.0f, {300, 1, 24, 0.0f, -0.105f}},
    {25, 0.0f, {300, 1, 25, 0.0f, -0.996f}},
    {26, 0.0f, {300, 1, 26, 0.0f, -0.947f}},
    {28, 814.0f, {330, 28, 16, -0.035f, -0.001f}},
    {28, 0.0f, {312, 1, 28, 0.0f, -0.035f}},
    {29, 814.0f, {330, 29, 16, -1.328f, -0.001f}},
    {29, 0.0f, {312, 1, 29, 0.0f, -1.331f}},
    {30, 814.0f, {330, 30, 16, -1.51f, -0.001f}},
    {30, 0.0f, {312, 1, 30, 0.0f, -1.516f}},
    {33, 0.0f, {264, 13, 13, -1.955f, -1.955f}},
    {54, 0.0f, {444, 54, 1, -1.237f, 0.0f}},
    {56, 0.0f, {444, 56, 1, -0.038f, 0.0f}},
    {57, 0.0f, {444, 57, 1, -1.658f, 0.0f}},
    {58, 0.0f, {444, 58, 1, -2.553f, 0.0f}},
}};

}  // namespace

std::optional<IsotopeRow> isotope_row(std::int32_t iso, float code) {
  // An out-of-range iso falls to 1, whose only row is a catch-all, so it always yields {240, 1, 1,
  // 0, 0}.
  if (iso < 1 || iso > 61) iso = 1;
  for (const Entry& e : table) {
    // Example: iso 13 with code 608 matches {276, 13, 16}; with code 101 it reaches the catch-all
    // {270, 13, 14}. Iso 2 has no row and returns empty. A code-0 row placed earlier would shadow
    // the named rows after it.
    if (e.iso == iso && (e.code == 0.0f || e.code == code)) return e.row;
  }
  return std::nullopt;
}

std::array<char, 8> isolab(std::int32_t iso) {
  std::array<char, 8> label;
  label.fill(' ');
  std::string number;
  common::put_integer_field(number, iso, 2);
  // At most two characters are copied; the remaining six stay blank.
  for (std::size_t j = 0; j < 2 && j < number.size(); ++j) label[j] = number[j];
  return label;
}

}  // namespace pelmar
