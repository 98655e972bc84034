// Thermally averaged free-free Gaunt factors of coulff.
#pragma once

namespace varnel7v {

inline constexpr int coulff_gamma_nodes = 11;
inline constexpr int coulff_u_nodes = 12;

// coulff_a[igam - 1][ihvkt - 1]: the Gaunt factor at
// log10 gamma^2 = (igam - 7) / 2, gamma^2 = Z^2 Ry / kT, and
// log10 u = (ihvkt - 9) / 2, u = h nu / kT.
extern const double coulff_a[coulff_gamma_nodes][coulff_u_nodes];

}  // namespace varnel7v
