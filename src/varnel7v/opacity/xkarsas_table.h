// Tables of the hydrogenic photoionization cross-sections of xkarsas
// (binary32, like the interpolation that reads them).
//
// Point i of level n lies at the photoelectron energy ekarsas[i] in units
// of the ionization energy of level 1 (the Rydberg of hydrogen), so at the
// photon frequency (ekarsas[i] + 1/n^2) times the ionization frequency of
// hydrogen; the energies decrease and the last point (0) is the level's
// ionization edge.  The cross-sections are exact non-relativistic
// hydrogenic values with the reduced mass of hydrogen.
#pragma once

namespace varnel7v {

inline constexpr int karsas_points = 29;
inline constexpr int karsas_levels = 15;        // levels 1..15 tabulated
inline constexpr int karsas_sublevel_levels = 6;  // sublevels of levels 1..6

// Photoelectron energies, units of the ionization energy of level 1.
inline constexpr float ekarsas[karsas_points] = {
    10000.0f, 4444.0f, 2500.0f, 1111.0f, 400.0f, 204.1f, 100.0f, 44.44f,
    25.0f, 16.0f, 11.11f, 6.25f, 4.0f, 2.778f, 2.041f, 1.562f,
    1.235f, 1.0f, 0.6944f, 0.4444f, 0.25f, 0.1111f, 0.04f, 0.02041f,
    0.01f, 0.004444f, 0.0025f, 0.001111f, 0.0f};

// freqn[n-1][i]: log10 of the photon frequency (Hz) of point i of level n.
extern const float freqn[karsas_levels][karsas_points];
// xn[n-1][i]: log10 of the cross-section (cm2) of level n at point i, the
// mean over its sublevels l weighted by 2l + 1.
extern const float xn[karsas_levels][karsas_points];
// xl[n-1][l][i]: log10 of the cross-section (cm2) of sublevel l of level n
// at point i, for l < n; the entries l >= n are never read and hold 0.
extern const float xl[karsas_sublevel_levels][karsas_sublevel_levels]
                     [karsas_points];

}  // namespace varnel7v
