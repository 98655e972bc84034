// The electron density of the gas when molecules are off.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace varnel7v {

// nelect(): for the current gas pressures and temperatures finds, depth by
// depth from the top, the electron density n_e consistent with the
// ionization of ten electron donors, and from it the density of nuclei
// and the mass density:
//   N = p / kT,  n_nuc = N - n_e,
//   n_e = sum over donors i of e_i(n_e) n_nuc xabund(Z_i),
// e_i the free electrons per nucleus of donor i from the ionization
// balance (pfsaha, mode 4) at stage count 1 for hydrogen (H I, H II) and 2
// for He, C, Na, Mg, Al, Si, K, Ca, Fe (the balance carrying two stages
// more where the element has them).  Each depth starts from the converged
// value of the depth above scaled by the pressure ratio (the top one from
// N / 2); see electron_density for the iteration.  rho = n_nuc wtmole amu.
//
// Reads rhox (nrhox), state (p), temp (tk and, through the balance, t,
// tkev, tlog, hckt), elem (elem, xabund, wtmole), iter (iter, numits) and
// what the balance reads; writes state (xne, xnatom, rho) at depths
// 1..nrhox.  On the model iteration's last iteration (iter >= numits) it
// lists, per depth, each donor's share of n_e and its electrons per
// nucleus on unit 6.
//
// A depth that does not converge within 200 passes ends the run with
// " XNE DOES NOT CONVERGE" on the listing, the depths above it keeping
// their new values.  Pressures and temperatures are not checked: the
// model driver refuses a pressure that is not positive, and the balance
// refuses an electron density that is not positive and finite.
void nelect();

// ---- the iteration on values -----------------------------------------------

inline constexpr int donor_count = 10;
inline constexpr int max_electron_passes = 200;

struct Donor {
  std::int32_t z;     // atomic number
  std::int32_t nion;  // stage count handed to the ionization balance
};
// H, He, C, Na, Mg, Al, Si, K, Ca, Fe.
inline constexpr std::array<Donor, donor_count> donors = {
    {{1, 1}, {2, 2}, {6, 2}, {11, 2}, {12, 2},
     {13, 2}, {14, 2}, {19, 2}, {20, 2}, {26, 2}}};

struct ElectronDensity {
  bool converged = false;
  std::int32_t passes = 0;
  double xne = 0.0;     // cm-3, the last (damped) value
  double xnatom = 0.0;  // cm-3, N - xne
  // Per donor, from the latest pass in which it was summed: its electrons
  // per cm3 and its electrons per nucleus.
  std::array<double, donor_count> x{};
  std::array<double, donor_count> e{};
};

// electrons(i, xne): the free electrons per nucleus of donor i (0-based)
// at electron density xne.
using DonorElectrons = std::function<double(int, double)>;

// The damped iteration of one depth, from n_e = xne_start:
//   n_new = (sum of the summed donors' x_i + n_e) / 2,
//   x_i = e_i(n_e) (N - n_e) abundances[i],
// converged when |n_e - n_new| / n_new < 5e-4, which holds the fixed point
// to about 1e-3.  After an unconverged pass, when may_drop (every depth
// but the top), a donor whose x_i falls below 1e-5 n_new (1e-4 n_new once
// the change is below 5%) is no longer summed at this depth.  At most
// max_electron_passes passes; the damping keeps an oscillating balance
// from diverging, though it may still not settle.
ElectronDensity electron_density(
    double xntot, double xne_start, bool may_drop,
    const std::array<double, donor_count>& abundances,
    const DonorElectrons& electrons);

}  // namespace varnel7v
