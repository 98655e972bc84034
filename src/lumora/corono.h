// Record `corono`: corona tables and their switches.  Nothing fills them;
// `ifcoro` stays 0, so the corona correction `corint` is never called.
#pragma once

#include <array>
#include <cstdint>

namespace lumora {

inline constexpr int max_corona = 42;

struct CoronoRecord {
  std::array<double, max_corona> rhoxco{};
  std::array<double, max_corona> tco{};
  std::array<double, max_corona> xneco{};
  std::array<double, max_corona> sco{};
  std::array<double, max_corona> tcolog{};
  std::array<double, max_corona> vco{};
  std::array<double, max_corona> acoron{};
  std::array<double, max_corona> scoron{};
  std::int32_t ifcoro = 0;
  std::int32_t ncoro = 0;
};

inline CoronoRecord corono;

// The corona correction of a residual: does nothing.
inline void corint() {}

}  // namespace lumora
