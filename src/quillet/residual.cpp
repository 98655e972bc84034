/*
 * Forms residuals as quotients and thousandths, leaving them empty where no finite number results.
 */
#include "quillet/residual.h"

#include <cmath>
#include <limits>

namespace quillet {

std::optional<double> residual(double with_lines, double continuum) {
  // A zero continuum gives no residual rather than an infinity.
  if (continuum == 0.0) return std::nullopt;
  const double resid = with_lines / continuum;
  if (!std::isfinite(resid)) return std::nullopt;
  return resid;
}

std::optional<std::int32_t> residual_permille(std::optional<double> resid) {
  if (!resid) return std::nullopt;
  // Rounds halves upward for positive values: 0.8234 gives trunc(823.9) = 823.
  const double permille = std::trunc(*resid * 1000.0 + 0.5);
  if (!(permille >= std::numeric_limits<std::int32_t>::min() &&
        permille <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(permille);
}

std::string unfit_field(int width) {
  return '"' + std::string(static_cast<std::size_t>(width), '*') + '"';
}

}  // namespace quillet
