/*
 * Maps wavelengths onto the logarithmic grid. Each function divides ln of a wavelength by ratiolg
 * and turns the quotient into an index through index_of, then either corrects that index or
 * offsets it.
 */
#include "common/wavelength_grid.h"

#include <cmath>
#include <limits>

namespace common {
namespace {

// trunc(x) as an index, when it fits the 32-bit fields of the files.
std::optional<std::int64_t> index_of(double x) {
  // Infinite quotients, such as ln(0) or a division by a zero ratiolg, also give no index here.
  if (!(std::fabs(x) < 2147483647.0)) return std::nullopt;  // also NaN
  return static_cast<std::int64_t>(x);
}

}  // namespace

std::optional<GridPoint> first_grid_point(double wlbeg, double ratiolg) {
  const std::optional<std::int64_t> ix = index_of(std::log(wlbeg) / ratiolg);
  if (!ix) return std::nullopt;
  GridPoint p{*ix, std::exp(static_cast<double>(*ix) * ratiolg)};
  // Truncation can land below wlbeg. For example, a quotient of 10.7 truncates to index 10, whose
  // wavelength is under wlbeg, so the index steps up to 11.
  if (p.wavelength < wlbeg) {
    ++p.index;
    p.wavelength = std::exp(static_cast<double>(p.index) * ratiolg);
  }
  return p;
}

std::optional<GridPoint> last_grid_point(double wlend, double ratiolg) {
  const std::optional<std::int64_t> ix = index_of(std::log(wlend) / ratiolg);
  if (!ix) return std::nullopt;
  GridPoint p{*ix, std::exp(static_cast<double>(*ix) * ratiolg)};
  // An index that lands exactly on wlend is also stepped down, which keeps wlend excluded.
  if (p.wavelength >= wlend) {
    --p.index;
    p.wavelength = std::exp(static_cast<double>(p.index) * ratiolg);
  }
  return p;
}

std::optional<std::int32_t> grid_position(double w, double ratiolg,
                                          std::int64_t ixwlbeg) {
  const std::optional<std::int64_t> nearest =
      index_of(std::log(w) / ratiolg + 0.5);
  if (!nearest) return std::nullopt;
  const std::int64_t n = *nearest - ixwlbeg + 1;
  if (n < std::numeric_limits<std::int32_t>::min() ||
      n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(n);
}

}  // namespace common
