// Tables of the Rayleigh scattering of ground-state hydrogen of hrayop.
//
// Below the Lyman edge each table holds the scattering amplitude R of the
// atom in units of the free-electron amplitude (cross-section 6.65e-25 R^2
// cm2), at nodes equally spaced in frequency between the Lyman lines; above
// the edge rayleigh_l holds |R|^2 itself at the frequencies rayleigh_fl
// times the edge.
#pragma once

namespace varnel7v {

// R1: node k (1-based) at k rayleigh_step1 Hz, below Lyman alpha.
inline constexpr int rayleigh_n1 = 74;
inline constexpr float rayleigh_step1 = 3.288051e13f;
// R2 to R4: node k at base + (k - 1) step (binary32 sum and product), from
// Lyman alpha to beta, beta to gamma, gamma to delta.
inline constexpr int rayleigh_n2 = 27;
inline constexpr float rayleigh_base2 = 2.4824785e15f;
inline constexpr float rayleigh_step2 = 1.644026e13f;
inline constexpr int rayleigh_n3 = 24;
inline constexpr float rayleigh_base3 = 2.9263652e15f;
inline constexpr float rayleigh_step3 = 6.5761e12f;
inline constexpr int rayleigh_n4 = 22;
inline constexpr float rayleigh_base4 = 3.0841919e15f;
inline constexpr float rayleigh_step4 = 3.288051e12f;
// The Lyman edge of the tables (Hz).
inline constexpr float rayleigh_edge = 3.288051e15f;

// The frequency of node k (1-based) of a table that starts at `base`.
inline constexpr double rayleigh_node(float base, float step, int k) {
  return static_cast<double>(base + static_cast<float>(k - 1) * step);
}

// Abscissae of rayleigh_l, frequency over the Lyman edge.
inline constexpr int rayleigh_nl = 64;
inline constexpr double rayleigh_fl[rayleigh_nl] = {
    1.0,  1.05, 1.1,  1.15, 1.2,  1.25, 1.3,  1.35, 1.4,  1.45, 1.5,
    1.6,  1.7,  1.8,  1.9,  2.0,  2.1,  2.2,  2.3,  2.4,  2.5,  2.6,
    2.7,  2.8,  2.9,  3.0,  3.1,  3.2,  3.3,  3.4,  3.5,  3.6,  3.7,
    3.8,  3.9,  4.0,  4.4,  4.8,  5.2,  5.6,  6.0,  6.4,  6.8,  7.2,
    7.6,  8.0,  8.4,  8.8,  9.2,  9.6,  10.0, 12.0, 14.0, 16.0, 18.0,
    20.0, 24.0, 28.0, 32.0, 36.0, 40.0, 44.0, 48.0, 50.0};

extern const double rayleigh_r1[rayleigh_n1];
extern const double rayleigh_r2[rayleigh_n2];
extern const double rayleigh_r3[rayleigh_n3];
extern const double rayleigh_r4[rayleigh_n4];
extern const double rayleigh_l[rayleigh_nl];

}  // namespace varnel7v
