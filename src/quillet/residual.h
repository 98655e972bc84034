// Residuals: the value with the lines over the continuum value.
//
// A continuum value of 0 (or a quotient beyond the binary64 range, or a NaN
// on file) leaves no residual that a table can show; such a residual is
// written the way the text layer writes any value that does not fit its
// field, as a field of "*".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

// with_lines / continuum, or nothing when that is not a finite number.
std::optional<double> residual(double with_lines, double continuum);

// The listing's residual in thousandths: resid x 1000 + 0.5 truncated toward
// zero, or nothing when there is no residual or it lies beyond the 32-bit
// range.
std::optional<std::int32_t> residual_permille(std::optional<double> resid);

// A layout literal of `width` asterisks, standing in for a residual field.
std::string unfit_field(int width);

}  // namespace quillet
