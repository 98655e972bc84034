/*
 * Formats numbers for diagnostics. number_text prints six significant digits through %.6g, and
 * value_fault builds its phrase on top of it.
 */
#include "common/value_text.h"

#include <cmath>
#include <cstdio>

namespace common {

std::string number_text(double x) {
  if (std::isnan(x)) return "not a number";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

std::string value_fault(std::string_view what, double value,
                        std::string_view unit, std::string_view fault) {
  std::string text(what);
  // Checked before number_text is called, so a NaN drops the unit and the fault as well.
  if (std::isnan(value)) return text + " is not a number";
  text += " " + number_text(value);
  if (!unit.empty()) text += " " + std::string(unit);
  if (!fault.empty()) text += " " + std::string(fault);
  return text;
}

}  // namespace common
