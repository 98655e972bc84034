// Mixing-length convection of a hydrogen-helium gas with radiation.
//
// The thermodynamics come from the gas's own equilibrium of H, H+, H2, He,
// He+, He++ and free electrons (ideal gas; ionization energies 13.595,
// 24.58 and 54.403 eV; the H2 dissociation constant as a fit valid for
// 3000 K < T < 10000 K and taken as 0 from 10000 K on), solved at T and P
// perturbed by +-0.1 per cent, with central differences of the density and
// of the internal energy per gram (translation, ionization, H2 binding and
// radiation 3 pradk, the latter scaled with T^4 where the layer is optically
// thick).  The convective flux is that of the mixing-length theory of
// Boehm-Vitense (1958, Z. Astrophys. 46, 108), in the forms of Kippenhahn
// and Weigert, Stellar Structure and Evolution, ch. 7: for a model
// gradient nabla = d ln T / d ln P above the adiabatic one, an element
// travelling the mixing length l = mixlth Hp has the velocity
//   v^2 = g Q Hp (l/Hp)^2 (nabla - nabla') / 8,   Q = -d ln rho / d ln T,
// and carries the flux
//   F_conv = (1/2) rho cp T v (l/Hp) (nabla - nabla'),
// with its own gradient nabla' set by its radiative losses as an optically
// thick element:
//   (nabla' - nabla_ad) / (nabla - nabla') = 16 sigma T^3 / (kappa rho^2 cp l
//   v)
// (the constant 16 depends on the shape assumed for the element).
// Eliminating v gives (nabla - nabla_ad - Delta)^2 = 2 d Delta for
// Delta = nabla - nabla', with d as below; its root is taken in closed form
// for efficient convection and by the binomial series where the closed form
// would cancel.  The flux is stored as an Eddington flux (F / 4 pi), in the
// units of the target flux.
#pragma once

#include <cstdint>

#include "varnel7v/records/arrays.h"
#include "varnel7v/records/conv.h"

namespace varnel7v {

// ---- the equilibrium of one state ------------------------------------------

// Number densities (cm-3): neutral hydrogen, neutral helium, nuclei (free
// or bound) and free electrons.
struct HydrogenHeliumDensities {
  double xnh1 = 0.0;
  double xnhe1 = 0.0;
  double xnat = 0.0;
  double xnel = 0.0;
};

enum class EquilibriumOutcome { converged, not_converged, not_a_number };

struct EquilibriumSolution {
  HydrogenHeliumDensities densities;
  EquilibriumOutcome outcome = EquilibriumOutcome::converged;
  int steps = 0;
};

// Solves the equilibrium at temperature tn (K) and gas pressure p
// (dyn cm-2) for number fractions xh and xhe of the nuclei (each at least
// 1e-20), by Newton's method from `start`, until the sum of the relative
// corrections of the four unknowns falls below 1e-5 (at most 100 steps).
// A correction that is not a number ends the solution at once.  A solution
// that ends so, or does not converge, is made once more from the neutral
// densities of saha_neutral_densities (its steps counted with the first's);
// one that converges from `start` is the solution.
EquilibriumSolution solve_hydrogen_helium(double tn, double p, double xh,
                                          double xhe,
                                          const HydrogenHeliumDensities& start);

// The neutral hydrogen and helium densities that the ionization and
// dissociation ratios at tn give for the nuclei and electrons of `start`,
// which keep their values:
//   xnh1 (1 + ceqh2 / xnel) + 2 ceqhh xnh1^2 = xh xnat,
//   xnhe1 (1 + ceqhe2 / xnel + ceqhe3 / xnel^2) = xhe xnat.
// A start whose nuclei and electrons lie near the root may have neutral
// densities far from it (those of another equation of state), from which
// Newton's method can diverge; from these it starts near the root.
HydrogenHeliumDensities saha_neutral_densities(
    double tn, double xh, double xhe, const HydrogenHeliumDensities& start);

// ---- the thermodynamics of one depth ---------------------------------------

// The state of one depth as the model records hold it.
struct DepthGas {
  double t = 0.0;       // K
  double p = 0.0;       // gas pressure, dyn cm-2
  double ptotal = 0.0;  // total pressure
  double rho = 0.0;     // g cm-3
  double prad = 0.0;    // radiation pressure (relative to the top)
  double pradk = 0.0;   // total radiation pressure
  double tauros = 0.0;  // Rosseland optical depth
  double grav = 0.0;    // cm s-2
  double xh = 0.0;      // number fractions of hydrogen and helium nuclei
  double xhe = 0.0;
  double wtmole = 0.0;  // mean mass per nucleus, amu
};

struct Thermodynamics {
  double heatcp = 0.0;  // specific heat at constant pressure, erg g-1 K-1
  double heatcv = 0.0;  // specific heat at constant volume
  double dlrdlt = 0.0;  // d ln rho / d ln T at constant pressure
  double velsnd = 0.0;  // sound speed, cm/s
  double grdadb = 0.0;  // adiabatic gradient
  double hscale = 0.0;  // pressure scale height, cm
};

struct ThermodynamicsSolution {
  Thermodynamics values;
  // The last equilibrium solved (the start of the next one) and how it
  // ended; the values are valid only when every equilibrium converged.
  HydrogenHeliumDensities last;
  EquilibriumOutcome outcome = EquilibriumOutcome::converged;
};

// The thermodynamic derivatives of one depth; each of the four perturbed
// equilibria starts from the one solved before it, the first from `start`.
ThermodynamicsSolution depth_thermodynamics(
    const DepthGas& gas, const HydrogenHeliumDensities& start);

// ---- the mixing-length flux of one depth -----------------------------------

// The velocity and flux scales of the mixing length and the efficiency
// parameter before squaring:
//   vco    = (mixlth/2) sqrt(-(P/2 rho) d ln rho/d ln T)   (cm/s)
//   fluxco = rho cp T mixlth / (2 x 4 pi)
//   dbase  = 8 sigma T^4 / (kappa Hp rho) / (4 pi fluxco) / vco,
// with sigma from the binary32 value of 8 sigma = 4.53576e-4.
struct MixingLengthScales {
  double vco = 0.0;
  double fluxco = 0.0;
  double dbase = 0.0;
};

MixingLengthScales mixing_length_scales(double ptotal, double rho,
                                        double dlrdlt, double heatcp, double t,
                                        double abross, double hscale,
                                        double mixlth);

// (1 - sqrt(1 - x)) / x for 0 <= x <= 1: closed form from x = 0.5 on,
// below it the binomial series 1/2 + x/8 + x^2/16 + ... summed until a term
// is at most 1e-6 (at least one term, at most 200).  A NaN x gives NaN.
double efficiency_root(double x);

struct ConvectiveTransport {
  double vconv = 0.0;   // cm/s
  double flxcnv = 0.0;  // Eddington flux, erg cm-2 s-1 / 4 pi
};

struct MixingLengthInput {
  double dltdlp = 0.0;  // model gradient d ln T / d ln P
  double grdadb = 0.0;  // adiabatic gradient
  double ptotal = 0.0;
  double rho = 0.0;
  double dlrdlt = 0.0;
  double heatcp = 0.0;
  double t = 0.0;
  double abross = 0.0;  // Rosseland mean opacity, cm2/g
  double hscale = 0.0;
  double mixlth = 0.0;  // mixing length over the pressure scale height
};

// Zero where the layer is stable (nabla < nabla_ad) or the mixing length is
// 0; zero also where the efficiency comes out as no number.
ConvectiveTransport mixing_length_transport(const MixingLengthInput& in);

// The fraction of the flux that convection carries at a depth,
// flxcnv / (flxcnv + flxrad).  Where neither carries any (a model from
// which no flux leaves), the fraction is 0, not 0/0; every other depth
// gets the quotient as it stands.
inline double convective_fraction(double flxcnv, double flxrad) {
  const double total = flxcnv + flxrad;
  return flxcnv == 0.0 && total == 0.0 ? 0.0 : flxcnv / total;
}

// ---- the routine
// -------------------------------------------------------------

// Which iteration convec ran in last (the value of temp.itemp), so that the
// convection record is read only in the iteration that computed it: the
// deck keywords CHANGE and SCALE and the listing leave other values in it.
struct ConvecCache {
  bool ran = false;
  std::int32_t itemp = 0;
};

inline ConvecCache convec_cache;

// True when convec has filled the convection record for the current
// temperature structure key (temp.itemp).
bool convection_current();

// The convection record when it is current, otherwise a record whose
// arrays are all 0 (its mixlth and ifconv are not the deck's: read those
// from conv itself).
const ConvRecord& computed_convection();

// convec() fills the conv record at every depth: dltdlp (the model's
// d ln T / d ln P, from the derivative of t over rhox), heatcp, dlrdlt,
// velsnd, grdadb, hscale, vconv and flxcnv.  Reads rhox, temp (t, itemp),
// elem (xabund(1..2), wtmole), bhyd (xnfh(1)) and bhe (xnfhe(1,1)) as the
// first start values, state (p, xne(1), xnatom(1), rho, ptotal), abross
// (abross, tauros), rad (prad), pzero (pradk), teff (grav) and conv
// (mixlth).  An equilibrium that does not converge, or whose correction is
// no number, stops the run with a message naming the depth.
void convec();

}  // namespace varnel7v
