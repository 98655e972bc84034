/*
 * Derives integer classifications from a line's float fields. It saturates conversions to 32 bits,
 * picks a wing-window class, splits a species code Z.qq into element, charge and ion index, finds
 * the code in codex and assigns a line type.
 */
#include "orvik/line_class.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

namespace orvik {

std::int32_t truncate_to_int(float x) {
  if (std::isnan(x)) return 0;
  // 2147483648.0f is 2^31. Testing before the cast keeps out-of-range values from reaching
  // static_cast, whose result would be undefined; INT32_MAX itself is not representable as a
  // float.
  if (x >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

std::int32_t window_class(std::int32_t linesize, float code) {
  if (code == 1.0f) return 1;
  // Worked example: a blank digit (0) gives 8, clamped to 7; a digit of 3 gives 5; a digit of 9
  // gives -1, clamped to 1.
  return std::clamp<std::int32_t>(8 - linesize, 1, 7);
}

Ion ion_of(float code) {
  Ion ion;
  ion.nelem = truncate_to_int(code);
  // Adding 0.1 lets a fraction stored just below q/100 still truncate to q. For 26.02: nelem 26,
  // icharge 2, nelion 6*25+2+1 = 153.
  ion.icharge = truncate_to_int(
      (code - static_cast<float>(ion.nelem)) * 100.0f + 0.1f);
  ion.zeff = static_cast<float>(ion.icharge) + 1.0f;
  // In 64 bits: a nonsense code must not overflow the index.
  std::int64_t nelion = 6 * (std::int64_t{ion.nelem} - 1) + ion.icharge + 1;
  if (ion.nelem > 19 && ion.nelem < 29 && ion.icharge > 5) {
    // Highly ionized iron-group ions take indices beyond the table's
    // neutral and low stages: 26.06 gets 335.
    nelion = 6 * (10 * std::int64_t{ion.icharge} + ion.nelem - 30) - 1;
  }
  ion.nelion = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(nelion, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  return ion;
}

std::int32_t codex_position(float code) {
  for (std::size_t k = 0; k < codex.size(); ++k) {
    // Equality is exact, so a code must carry the very float value of the table entry; 2.01 gives
    // 3.
    if (codex[k] == code) return static_cast<std::int32_t>(k + 1);
  }
  return 0;
}

std::int32_t line_type(float code, std::int32_t iso1,
                       const std::array<char, 3>& auto_, bool continuum,
                       float xjp) {
  // Later rules override earlier ones.
  std::int32_t type = 0;
  // Because later rules override, code 2.0 with iso1 3 ends at -4, an AUT or PRD flag replaces any
  // species type, and a continuum line replaces everything.
  if (code == 1.0f) type = -1;
  if (code == 1.0f && iso1 == 2) type = -2;
  if (code == 2.0f) type = -3;
  if (code == 2.0f && iso1 == 3) type = -4;
  if (code == 2.01f) type = -6;
  const std::string_view flag(auto_.data(), auto_.size());
  if (flag == "AUT") type = 1;
  if (flag == "PRD") type = 3;
  if (continuum) type = truncate_to_int(xjp);
  return type;
}

}  // namespace orvik
