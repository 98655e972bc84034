/*
 * Solves, depth by depth from the top, the coupled molecular and ionization equilibrium when
 * molecules are on, and from it sets the electron density, the nuclei density and the mass density
 * of the model. For each depth, nmolec forms one constant per species of the molecule list: from
 * fitted coefficients for molecules, or from the ionization balance for atomic ions. It then hands
 * them to molecular_balance, a damped Newton iteration on the conservation equations, and stores
 * the species densities in xnmol. The start values are the previous depth's solution scaled by the
 * pressure ratio, held in xn between depths. A final pass divides every density by its partition
 * functions for later use, and on the last model iteration the results are listed.
 */
#include "varnel7v/eos/nmolec.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/powers.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/numerics/solvit.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"
#include "varnel7v/records/xnmol.h"

namespace varnel7v {

namespace {

namespace k = constants;

// Only the last equation is tested against this id; it marks that equation as the free-electron
// one, and any smaller id is used as an atomic number into elem's arrays.
constexpr std::int32_t electron_id = 100;
// A pass counts as converged only when every Newton correction is within this fraction of its
// unknown, tested before damping or cutting.
constexpr double relative_tolerance = 0.001;
// A correction that changes sign is damped by this factor.
constexpr double sign_change_damping = 0.69;
// A step may take an unknown down to a hundredth of its value; a larger
// cut divides it by `first_cut` instead, and by the square root of the
// previous cut after each further unknown whose correction changed sign.
constexpr double smallest_fraction = 100.0;
constexpr double first_cut = 100.0;
// Abundances below this count as this in the conservation equations.
constexpr double smallest_abundance = 1e-20;

// A named function so that std::all_of can take it as a predicate.
bool finite(double x) { return std::isfinite(x); }

}  // namespace

// ln K = e0/kT(eV) - e1 + (e2 - e3 t + e4 t^2 - e5 t^3 + e6 t^4) t - 1.5 (ncomp - 2 ion - 1) ln T,
// with ncomp the species' component entries and ion its charge read from the code.
double molecule_equilibrium_constant(
    const std::array<double, equil_coefficients>& e, std::int32_t ncomp,
    std::int32_t ion, double t, double tkev, double tlog) {
  // Above this temperature every molecule gets a zero constant, so its density vanishes from the
  // balance.
  if (t > molecule_free_temperature) return 0.0;
  return std::exp(e[0] / tkev - e[1] +
                  (e[2] + (-e[3] + (e[4] + (-e[5] + e[6] * t) * t) * t) * t) *
                      t -
                  1.5 * (ncomp - 2 * ion - 1) * tlog);
}

// locj holds 1-based start positions in kcomps, one past the end for the last species: with locj =
// {1, 3, 4}, species 1 is entries 0..1 (count 2) and species 2 is entry 2 (count 1).
SpeciesEntries species_entries(const IfequaRecord& list, std::int32_t jmol) {
  return {list.locj[jmol - 1] - 1, list.locj[jmol] - list.locj[jmol - 1]};
}

// The density is k times the product of its components' unknowns, a repeated component multiplying
// twice. An entry past nequa divides by the last unknown instead, so a species with one such entry
// scales as 1/n_e.
double species_density(const IfequaRecord& list, std::int32_t jmol, double k,
                       std::span<const double> xn) {
  const std::int32_t nequa = list.nequa;
  const SpeciesEntries s = species_entries(list, jmol);
  double term = k;
  for (std::int32_t i = s.first; i < s.first + s.count; ++i) {
    const std::int32_t entry = list.kcomps[i];
    if (entry < nequa + 1) {
      term = term * xn[entry - 1];
    } else {
      term = term / xn[nequa - 1];
    }
  }
  return term;
}

// The unknowns are x(1) the nuclei density, x(2..n) the free densities of the list's components
// and, when present, x(n) the free electrons. Each pass sets the residuals f and their Jacobian d,
// solves for the corrections and updates xn in place, so xn on return holds the last values even
// on a fault.
MolecularSolution molecular_balance(const IfequaRecord& list,
                                    std::int32_t nummol,
                                    std::span<const double> equilj,
                                    std::span<const double> xab, double xntot,
                                    std::span<double> xn) {
  const std::int32_t n = list.nequa;
  const bool electron = list.idequa[n - 1] == electron_id;
  std::array<double, max_equations * max_equations> deq;
  std::array<double, max_equations> eq;
  std::array<double, max_equations> eqold{};
  std::array<std::int32_t, max_equations> dterm;
  // Element (r, c) of the system, 1-based, stored column by column.
  auto d = [&](std::int32_t r, std::int32_t c) -> double& {
    // Column-major, so element (r, c) of an n x n system sits at (r-1) + (c-1) n.
    return deq[(r - 1) + (c - 1) * n];
  };
  auto x = [&](std::int32_t k) -> double& { return xn[k - 1]; };
  auto f = [&](std::int32_t k) -> double& { return eq[k - 1]; };

  MolecularSolution result;
  for (result.passes = 1; result.passes <= max_molecule_passes;
       ++result.passes) {
    // The Jacobian is rebuilt from zero each pass, and every entry below is accumulated with +=.
    std::fill(deq.begin(), deq.begin() + n * n, 0.0);
    // Particles, and the conservation of each element.
    f(1) = -xntot;
    for (std::int32_t k = 2; k <= n; ++k) {
      f(1) = f(1) + x(k);
      d(1, k) = 1.0;
    }
    for (std::int32_t k = 2; k <= n; ++k) {
      // Conservation of element k: its free atoms plus its atoms in species equal xab_k times the
      // nuclei density.
      f(k) = x(k) - xab[k - 1] * x(1);
      d(k, k) = 1.0;
      d(k, 1) = -xab[k - 1];
    }
    // Overwrites the row set just above (xab is zero there) so the charge row starts as minus the
    // free electrons. Each positive ion then adds its term through its entries past n.
    if (electron) {
      f(n) = -x(n);
      d(n, n) = -1.0;
    }
    // Every species of two or more components: its particles, its atoms
    // and its charge.
    for (std::int32_t jmol = 1; jmol <= nummol; ++jmol) {
      const SpeciesEntries s = species_entries(list, jmol);
      // A single-component species is its own unknown and is already counted above.
      if (s.count <= 1) continue;
      const std::int32_t* entries = &list.kcomps[s.first];
      const double term = species_density(list, jmol, equilj[jmol - 1], xn);
      f(1) = f(1) + term;
      for (std::int32_t i = 0; i < s.count; ++i) {
        std::int32_t kk;
        double dd;
        if (entries[i] < n + 1) {
          kk = entries[i];
          // Since term is proportional to x(kk), d term / d x(kk) = term / x(kk). A component
          // listed twice passes here twice, which gives the 2 term / x of a square.
          dd = term / x(kk);
        } else {
          kk = n;
          dd = -term / x(n);
        }
        f(kk) = f(kk) + term;
        d(1, kk) = d(1, kk) + dd;
        for (std::int32_t m = 0; m < s.count; ++m) {
          // Each component's row, with an entry past n mapped onto the electron row, gets the
          // derivative once per occurrence, matching the once-per-occurrence addition to f.
          const std::int32_t row = std::min(entries[m], n);
          d(row, kk) = d(row, kk) + dd;
        }
      }
      // An attached electron as the last component (a negative ion):
      // its charge counts against the free electrons.
      if (electron && entries[s.count - 1] == n) {
        for (std::int32_t i = 0; i < s.count; ++i) {
          const std::int32_t kk = entries[i];
          const double dd = term / x(kk);
          // The loop above added +term for the electron entry; subtracting 2 term leaves the
          // species counting -1 charge in the electron row.
          if (kk == n) f(n) = f(n) - 2.0 * term;
          for (std::int32_t m = 0; m < s.count; ++m) {
            if (entries[m] == n) d(n, kk) = d(n, kk) - 2.0 * dd;
          }
        }
      }
    }
    // Any non-finite residual or derivative ends the solve before the linear system sees it.
    if (!std::all_of(eq.begin(), eq.begin() + n, finite) ||
        !std::all_of(deq.begin(), deq.begin() + n * n, finite)) {
      result.fault = MoleculeFault::not_finite;
      return result;
    }

    // The code then reads eq as the Newton correction of each unknown.
    solvit(deq, n, eq, dterm);

    // Corrections: damped where they change sign, cut where they would
    // take an unknown below a hundredth of its value.
    bool iferr = false;
    double scale = first_cut;
    for (std::int32_t k = 1; k <= n; ++k) {
      if (!finite(f(k))) {
        result.fault = MoleculeFault::not_finite;
        return result;
      }
      if (std::abs(f(k) / x(k)) > relative_tolerance) iferr = true;
      // The sign is compared with the previous pass's stored, already damped, correction; on the
      // first pass eqold is zero, so nothing is damped.
      const bool sign_changed = eqold[k - 1] * f(k) < 0.0;
      if (sign_changed) f(k) = sign_change_damping * f(k);
      const double xneq = x(k) - f(k);
      // With x = 1 and a correction of 0.995, x - f = 0.005 is below 0.01, so the unknown is cut
      // to x / scale = 0.01 instead.
      if (std::abs(xneq) >= x(k) / smallest_fraction) {
        // A step past zero with enough magnitude is reflected: x = 1 and f = 3 give x - f = -2,
        // stored as 2.
        x(k) = std::abs(xneq);
      } else {
        x(k) = x(k) / scale;
        // scale starts at 100 each pass and becomes 10, then about 3.16, after successive cuts of
        // sign-changed unknowns.
        if (sign_changed) scale = std::sqrt(scale);
      }
      eqold[k - 1] = f(k);
      if (!finite(x(k)) || !(x(k) > 0.0)) {
        result.fault = MoleculeFault::not_finite;
        return result;
      }
    }
    // The converged pass has still applied its corrections to xn.
    if (!iferr) return result;
  }
  // The loop leaves passes one past the limit, so it is set back.
  result.passes = max_molecule_passes;
  result.fault = MoleculeFault::no_convergence;
  return result;
}

// ---- the routine on the records --------------------------------------------

namespace {

// The elements whose neutral partition function carries ground-level
// departure coefficients into the equilibrium.
struct GroundLevel {
  std::int32_t z;
  std::string_view name;  // four characters
  const depth_array& b;   // level 1
};

// The entries hold references into the departure-coefficient records, so each read sees their
// current values. The order fixes the indices used by ground, cpf and ground_in_list.
const std::array<GroundLevel, 7>& ground_levels() {
  static const std::array<GroundLevel, 7> levels = {{
      {1, "H I ", bhyd.bhyd[0]},
      {6, "C I ", bc.bc1[0]},
      {8, "O I ", bo.bo1[0]},
      {12, "MG I", bmg.bmg1[0]},
      {13, "AL I", bal.bal1[0]},
      {14, "SI I", bsi.bsi1[0]},
      {20, "CA I", bca.bca1[0]},
  }};
  return levels;
}

// The place of element z among the ground levels, or -1.
int ground_level_of(std::int32_t z) {
  const auto& levels = ground_levels();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].z == z) return static_cast<int>(i);
  }
  return -1;
}

[[noreturn]] void refuse_at_depth(const char* what, MoleculeFault fault,
                                  std::int32_t j) {
  static const common::Layout not_converged{
      R"(" NMOLEC: NO CONVERGENCE AT DEPTH",I3)"};
  static const common::Layout not_finite{
      R"(" NMOLEC: NOT FINITE AT DEPTH",I3)"};
  if (fault == MoleculeFault::no_convergence) {
    common::write_text(listing_unit, not_converged, j);
    common::error_stop("molecular equilibrium does not converge at depth " +
                       std::to_string(j) + " within " +
                       std::to_string(max_molecule_passes) + " passes");
  }
  common::write_text(listing_unit, not_finite, j);
  common::error_stop(std::string("molecular equilibrium at depth ") +
                     std::to_string(j) + " gives " + what +
                     " that is not a finite positive number");
}

// The partition function of stage `stage` of element z at depth j, with
// the departure coefficients b.
double partition_function(std::int32_t j, std::int32_t z, std::int32_t stage,
                          const DepartureView& b, std::span<depth_array> pf) {
  // Mode 3 of the balance leaves the partition function of the requested stage in pf[0] at this
  // depth.
  pfsaha(j, z, stage, 3, b, pf);
  return pf[0][j - 1];
}

// The departure-coefficient factors U(LTE) / U(departures) b1 of the
// ground levels at depth j.  The b1 of an element of the list (`in_list`)
// divides its partition function later and is refused when it is not
// positive; the factor of an element outside the list is never used.
std::array<double, 7> departure_factors(std::int32_t j,
                                        const std::array<bool, 7>& in_list,
                                        std::span<depth_array> pf) {
  static const common::Layout bad_b{
      R"(" NMOLEC: DEPARTURE COEFFICIENT",1PE11.3," OF ",A4," LEVEL 1 AT DEPTH",I3)"};
  const auto& levels = ground_levels();
  std::array<double, 7> lte, nlte, factor;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The partition functions with no departure coefficients and with the recorded ones are formed
    // separately for every listed element, whether or not it is in the molecule list.
    lte[i] = partition_function(j, levels[i].z, 1, DepartureView{}, pf);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    nlte[i] = partition_function(j, levels[i].z, 1, recorded_departures(j), pf);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const double b1 = levels[i].b[j - 1];
    if (in_list[i] && (!(b1 > 0.0) || !finite(b1))) {
      common::write_text(listing_unit, bad_b, b1, levels[i].name, j);
      std::string name(levels[i].name);
      if (name.back() == ' ') name.pop_back();
      common::error_stop("departure coefficient of " + name +
                         " level 1 at depth " + std::to_string(j) +
                         " is not positive and finite");
    }
    // The factor later multiplies a molecule's constant once per occurrence of the element among
    // its components.
    factor[i] = lte[i] / nlte[i] * b1;
  }
  return factor;
}

// One block of ten species per page: their codes, then one row of ten
// values per depth.
void write_species_table(const common::Layout& title,
                         const level_arrays<max_molecules>& values) {
  static const common::Layout codes{"5X,10F12.2"};
  static const common::Layout row{"I5,1P,10E12.3"};
  // One block per ten species, at least one: nummol = 23 gives three blocks, starting at species
  // 0, 10 and 20.
  const std::int32_t blocks = std::max(1, (xnmol.nummol + 9) / 10);
  for (std::int32_t block = 0; block < blocks; ++block) {
    const std::int32_t first = 10 * block;
    common::write_text(listing_unit, title);
    common::write_text(listing_unit, codes,
                       std::span<const double>(&xnmol.code[first], 10));
    std::array<double, 10> v;
    for (std::int32_t j = 1; j <= rhox.nrhox; ++j) {
      for (int i = 0; i < 10; ++i) v[i] = values[first + i][j - 1];
      common::write_text(listing_unit, row, j, v);
    }
  }
}

}  // namespace

void nmolec() {
  static const common::Layout no_list{R"(" NMOLEC: NO MOLECULE LIST")"};
  static const common::Layout model_title{
      R"("1",11X,"RHOX",9X,"T",11X,"P",10X,"XNE",8X,"XNATOM",8X,"RHO")"};
  static const common::Layout model_row{"I5,1P,6E12.3"};
  static const common::Layout densities{
      R"("1",50X,"MOLECULAR NUMBER DENSITIES")"};
  static const common::Layout over_partition{
      R"("1",40X,"MOLECULAR NUMBER DENSITIES / PARTITION FUNCTIONS")"};

  const std::int32_t nequa = ifequa.nequa;
  const std::int32_t nummol = xnmol.nummol;
  const std::int32_t n = rhox.nrhox;
  // Equation 1 is the nuclei density, so a usable list needs at least one element after it.
  if (nequa < 2) {
    common::write_text(listing_unit, no_list);
    common::error_stop(
        "molecules are on, but no molecule list with an element has been read");
  }
  const bool electron = ifequa.idequa[nequa - 1] == electron_id;
  const bool print = iter.iter >= iter.numits;

  for (std::int32_t jmol = 0; jmol < nummol; ++jmol) {
    std::fill_n(xnmol.xnmol[jmol].begin(), n, 0.0);
    std::fill_n(xnmol.xnfpmol[jmol].begin(), n, 0.0);
  }
  std::array<double, max_equations> xab{};
  for (std::int32_t k = 2; k <= nequa; ++k) {
    const std::int32_t id = ifequa.idequa[k - 1];
    if (id < electron_id) {
      // The floor keeps an element of zero abundance from giving a zero row coefficient and a zero
      // unknown, which the update refuses.
      xab[k - 1] = std::max(elem.xabund[id - 1], smallest_abundance);
    }
  }
  // The electron row has no nuclei term: electrons are held only by the charge balance.
  if (electron) xab[nequa - 1] = 0.0;

  // Each equation's departure-coefficient factor (-1: none).
  std::array<int, max_equations + 1> ground{};
  std::array<bool, 7> ground_in_list{};
  // Sized nequa + 1 so that ground can be indexed by any kcomps entry, including the entry past
  // nequa, which always maps to -1.
  for (std::int32_t k = 1; k <= nequa + 1; ++k) {
    ground[k - 1] =
        k >= 2 && k <= nequa ? ground_level_of(ifequa.idequa[k - 1]) : -1;
    if (ground[k - 1] >= 0) ground_in_list[ground[k - 1]] = true;
  }

  std::array<double, max_equations> xn{};
  std::array<std::array<double, max_equations>, max_depth> xnz;
  std::array<double, max_molecules> equilj;
  std::array<depth_array, max_stages> pf;
  std::span<depth_array> answer(pf);

  if (n >= 1) {
    const double xntot = state.p[0] / temp.tk[0];
    // Top-depth start: half of N as nuclei, a twentieth of N for the electrons, and that twentieth
    // times each element's abundance for its free atoms.
    xn[0] = xntot * 0.5;
    const double x = xn[0] / 10.0;
    for (std::int32_t k = 2; k <= nequa; ++k) xn[k - 1] = x * xab[k - 1];
    if (electron) xn[nequa - 1] = x;
    state.xne[0] = x;
  }

  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t at = j - 1;
    const std::array<double, 7> cpf =
        departure_factors(j, ground_in_list, answer);
    const double xntot = state.p[at] / temp.tk[at];
    if (j > 1) {
      const double ratio = state.p[at] / state.p[at - 1];
      state.xne[at] = state.xne[at - 1] * ratio;
      // Every depth below the top starts from the solution left in xn by the depth above.
      for (std::int32_t k = 0; k < nequa; ++k) xn[k] = xn[k] * ratio;
    }

    for (std::int32_t jmol = 1; jmol <= nummol; ++jmol) {
      const SpeciesEntries s = species_entries(ifequa, jmol);
      const auto& e = ifequa.equil[jmol - 1];
      const double code = xnmol.code[jmol - 1];
      double& kj = equilj[jmol - 1];
      if (e[0] != 0.0) {
        // The charge is the code's hundredths, rounded: 106.01 gives 100 x 0.00999... + 0.5 =
        // 1.4999..., truncated to 1; the 0.5 absorbs the representation error.
        const auto ion = static_cast<std::int32_t>(
            std::trunc(100.0 * (code - std::trunc(code)) + 0.5));
        kj = molecule_equilibrium_constant(e, s.count, ion, temp.t[at],
                                           temp.tkev[at], temp.tlog[at]);
        for (std::int32_t i = s.first; i < s.first + s.count; ++i) {
          const int g = ground[ifequa.kcomps[i] - 1];
          if (g >= 0) kj = kj * cpf[g];
        }
      } else if (s.count > 1) {
        // An atomic ion: the Saha constant of its stage.  The balance's
        // lowering is that of the start estimate of n_e in the record, not
        // of the solution: up to 7% off at the top depth, 0.5% in steep
        // deep layers (nmolec.h).
        const auto z = static_cast<std::int32_t>(std::trunc(code));
        // species_density divides this species by the electron unknown once per further entry.
        // Scaling the balance's stage ratio by n_e^(count-1) gives a constant of that form.
        pfsaha(j, z, s.count, 12, recorded_departures(j), answer);
        kj = pf[s.count - 1][at] / pf[0][at] *
             common::ipow(state.xne[at], s.count - 1);
      } else {
        // A single-component species has a density equal to its component's unknown.
        kj = 1.0;
      }
    }

    // xn is both the start and the result, which carries the solution on to the next depth.
    const MolecularSolution solution = molecular_balance(
        ifequa, nummol, equilj, xab, xntot, std::span(xn).first(nequa));
    if (solution.fault != MoleculeFault::none) {
      refuse_at_depth("a density", solution.fault, j);
    }
    for (std::int32_t k = 0; k < nequa; ++k) xnz[at][k] = xn[k];
    state.xnatom[at] = xn[0];
    state.rho[at] = state.xnatom[at] * elem.wtmole * k::amu;
    // Without an electron equation, state.xne keeps the pressure-scaled estimate.
    if (electron) state.xne[at] = xn[nequa - 1];
    for (std::int32_t jmol = 1; jmol <= nummol; ++jmol) {
      xnmol.xnmol[jmol - 1][at] =
          species_density(ifequa, jmol, equilj[jmol - 1], xn);
    }
  }

  if (print) {
    common::write_text(listing_unit, model_title);
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t at = j - 1;
      common::write_text(listing_unit, model_row, j, rhox.rhox[at], temp.t[at],
                         state.p[at], state.xne[at], state.xnatom[at],
                         state.rho[at]);
    }
    write_species_table(densities, xnmol.xnmol);
  }

  // Densities over the partition functions, with the translational
  // partition functions: first of the free atoms and electrons...
  for (std::int32_t k = 2; k <= nequa; ++k) {
    const std::int32_t id = ifequa.idequa[k - 1];
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t at = j - 1;
      const double t = temp.t[at];
      double& v = xnz[at][k - 1];
      if (id == electron_id) {
        v = v * 0.5 / k::electron_translational / t / std::sqrt(t);
      } else {
        double u = partition_function(j, id, 1, recorded_departures(j), answer);
        const int g = ground[k - 1];
        // Divides out the ground level's b1, checked positive for listed elements in
        // departure_factors.
        if (g >= 0) u = u / ground_levels()[g].b[at];
        v = v / u / k::atom_translational /
            std::sqrt(common::ipow(elem.atmass[id - 1] * t, 3));
      }
    }
  }
  // ...then of every species from its components.
  for (std::int32_t jmol = 1; jmol <= nummol; ++jmol) {
    const SpeciesEntries s = species_entries(ifequa, jmol);
    const double e1 = ifequa.equil[jmol - 1][0];
    const double code = xnmol.code[jmol - 1];
    auto& xnfp = xnmol.xnfpmol[jmol - 1];
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t at = j - 1;
      // Uses xnz after the loop above has divided the free atoms and electrons by their partition
      // functions, so that loop must run first.
      if (e1 != 0.0) {
        double v = std::exp(e1 / temp.tkev[at]);
        double amass = 0.0;
        for (std::int32_t i = s.first; i < s.first + s.count; ++i) {
          const std::int32_t entry = ifequa.kcomps[i];
          if (entry == nequa + 1) {
            v = v / xnz[at][nequa - 1];
          } else {
            v = v * xnz[at][entry - 1];
            const std::int32_t id = ifequa.idequa[entry - 1];
            // Electron entries have ids of at least electron_id and add no mass.
            if (id < electron_id) amass = amass + elem.atmass[id - 1];
          }
        }
        xnfp[at] = v * k::atom_translational *
                   std::sqrt(common::ipow(amass * temp.t[at], 3));
      } else {
        const auto z = static_cast<std::int32_t>(std::trunc(code));
        // An atomic ion's density is divided by the partition function of its own stage, count
        // entries.
        xnfp[at] = xnmol.xnmol[jmol - 1][at] /
                   partition_function(j, z, s.count, recorded_departures(j),
                                      answer);
      }
      // A non-finite value here ends the run, with the depth it occurred at.
      if (!finite(xnfp[at])) {
        refuse_at_depth("a density over partition function",
                        MoleculeFault::not_finite, j);
      }
    }
  }

  if (print) write_species_table(over_partition, xnmol.xnfpmol);
}

}  // namespace varnel7v
