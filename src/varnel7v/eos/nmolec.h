// Molecular equilibrium: the coupled dissociation and ionization balance of
// the species of the molecule list.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/records/ifequa.h"

namespace varnel7v {

// nmolec(): at every depth of the model, for its temperature and gas
// pressure, solves the equilibrium of all species of the molecule list
// (readmol) and replaces the density of nuclei, the mass density and, when
// the list has an electron equation, the electron density by the solution.
//
// Unknowns and equations at one depth (numbering of the list):
//   1: n_nuc, the nuclei of all elements, free or bound (cm-3); the free
//      atoms, free electrons and every species of two or more components
//      together make up N = p / kT;
//   k = 2..nequa, an element Z: its free neutral atoms; the free atoms and
//      the atoms bound in every species (once per component entry) make up
//      max(xabund(Z), 1e-20) n_nuc;
//   nequa, the electron when the list has charged species: the free
//      electrons equal the removed electrons of the positive species less
//      the attached electrons of the negative ones.
// A species of components c (a removed electron dividing by n_e) has the
// density n = K prod n_c, with
//   ln K = e1/kT - e2 + e3 T - e4 T^2 + e5 T^3 - e6 T^4 + e7 T^5
//          - 1.5 (ncomp - 2 ion - 1) ln T            (e1 = D0 in eV),
// K = 0 above 10000 K (no molecules there), corrected for the ground-level
// departure coefficients of H, C, O, Mg, Al, Si and Ca as
// U(LTE) / U(departures) b1 per component of those elements.  An atomic
// ion of the list (e1 = 0) takes the Saha constant of the ionization
// balance instead, K = f(stage) / f(1) n_e^(stage - 1).  Solved by Newton's
// method from the depth above scaled by the pressure ratio (the top depth
// from n_nuc = N / 2 and a twentieth of N shared out by abundance), damping
// a correction that changes sign by 0.69 and cutting an unknown that a step
// would take below a hundredth to a hundredth.  Converged when every
// relative correction is at most 1e-3.
//
// The Saha constants of the atomic ions use the plasma lowering of the
// start estimate of n_e at each depth, not of the solution, so the result
// is not the exact equilibrium.  At the top depth that estimate is N / 20:
// at N = 1e17 and 5000 K it lowers the potentials by 0.03 eV and raises
// the constants by 7%; at the top of the solar demo model (N = 1.2e13) by
// 8e-4.  Below, the start is the solution of the depth above scaled by the
// pressure: on the solar demo model the constants are within 2e-5 of the
// self-consistent ones in the cool layers and within 0.5% in the hot deep
// layers, where n_e doubles from one depth to the next.
//
// Then per species xnfpmol = n / U from the dissociation energy and the
// translational partition functions: for e1 != 0
//   exp(e1/kT) prod over entries (n_c / (U_c 1.8786e20 (m_c T)^1.5), a
//   removed electron dividing by n_e / (2 2.4148e15 T^1.5)) times
//   1.8786e20 (sum m_c T)^1.5,
// and n / U(stage) from the balance for atoms and atomic ions.
//
// Reads ifequa, xnmol (code, nummol), rhox (nrhox), temp (t, tkev, tk,
// tlog), state (p, and the xne the balance reads), elem (xabund, atmass,
// wtmole), iter (iter, numits), the ground-level departure coefficients
// bhyd, bc1, bo1, bmg1, bal1, bsi1, bca1 (level 1).  Writes state (xnatom,
// rho, xne), xnmol (xnmol, xnfpmol at depths 1..nrhox).  Its partition
// functions take the departure coefficients of the records, and every
// coefficient 1 for U(LTE), whatever the switch nlteon holds; nlteon is
// neither read nor written.  On the model iteration's last iteration lists
// the model, the densities and the densities over partition function on
// unit 6.
//
// Refused with a message on the listing and a stop: no molecule list or
// one without an element (fewer than two equations); a ground-level
// departure coefficient of an element of the list that is not positive (it
// divides; an element outside the list is not checked); a depth that
// has not converged within 200 Newton passes, or whose unknowns or
// corrections are not finite (a zero pressure or unknown, a constant that
// overflows at a very low temperature).
void nmolec();

// ---- the equilibrium on values ---------------------------------------------

inline constexpr int max_molecule_passes = 200;
// Above this temperature the molecules of the list are absent.
inline constexpr double molecule_free_temperature = 10000.0;  // K

// K of a species with a dissociation energy (e1 != 0), ncomp components
// and `ion` electrons removed, at T (K), kT (eV), ln T, without the
// departure-coefficient factors; 0 above 10000 K.
double molecule_equilibrium_constant(
    const std::array<double, equil_coefficients>& e, std::int32_t ncomp,
    std::int32_t ion, double t, double tkev, double tlog);

// The component entries of species jmol (1-based): kcomps[first .. first +
// count - 1], each the number of its equation, nequa + 1 for a removed
// electron.
struct SpeciesEntries {
  std::int32_t first;  // 0-based position in kcomps
  std::int32_t count;  // ncomp
};
SpeciesEntries species_entries(const IfequaRecord& list, std::int32_t jmol);

// K times the product of the unknowns of the species' entries (xn[k - 1]
// unknown k), a removed electron dividing by the electron density.
double species_density(const IfequaRecord& list, std::int32_t jmol, double k,
                       std::span<const double> xn);

enum class MoleculeFault { none, not_finite, no_convergence };

struct MolecularSolution {
  MoleculeFault fault = MoleculeFault::none;
  std::int32_t passes = 0;
};

// Newton's method for one depth: xn (nequa unknowns, xn[k - 1] unknown k)
// from its start values to the solution, equilj[jmol - 1] the constant of
// species jmol, xab[k - 1] the abundance of equation k (0 for the
// electron), xntot = p / kT.  Stops with a fault when a residual,
// derivative, correction or unknown is not finite, or after
// max_molecule_passes passes.
MolecularSolution molecular_balance(const IfequaRecord& list,
                                    std::int32_t nummol,
                                    std::span<const double> equilj,
                                    std::span<const double> xab, double xntot,
                                    std::span<double> xn);

}  // namespace varnel7v
