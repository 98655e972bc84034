// Tables of the H- absorption of hminop.
#pragma once

namespace varnel7v {

inline constexpr int hminus_ff_waves = 22;
inline constexpr int hminus_ff_thetas = 11;
inline constexpr int hminus_bf_points = 85;

// Photon energies of the free-free table in units of the ionization energy
// of hydrogen; the wavelength is 91.134 / wavek nm.
inline constexpr double wavek[hminus_ff_waves] = {
    0.5,  0.4,  0.35, 0.3,  0.25, 0.2,  0.18, 0.16, 0.14,  0.12,  0.1,
    0.09, 0.08, 0.07, 0.06, 0.05, 0.04, 0.03, 0.02, 0.01, 0.008, 0.006};
// theta = 5040 / T nodes of the free-free table.
inline constexpr double thetaff[hminus_ff_thetas] = {
    0.5, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.8, 3.6};

// hminus_ff[t][i]: free-free absorption per neutral hydrogen atom in the
// ground state and unit electron pressure, stimulated emission included,
// at theta node t and wavek node i, in units of 1e-26 cm4 dyn-1.
extern const double hminus_ff[hminus_ff_thetas][hminus_ff_waves];
// The photodetachment cross-section (units of 1e-18 cm2) hminus_bf at the
// wavelengths hminus_wbf (nm, ascending, the last one the threshold).
extern const double hminus_wbf[hminus_bf_points];
extern const double hminus_bf[hminus_bf_points];

}  // namespace varnel7v
