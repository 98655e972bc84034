// The bound-free level sum of the sources with departure coefficients, at
// all depths at once (each depth's sum in the order of its levels).
#pragma once

#include "varnel7v/records/arrays.h"

namespace varnel7v::detail {

// Absorption H and emission S of a stage at depths 0..nrhox-1, summed level
// by level: a level with cross-section x and weight g adds
//   A = x g B (b - bion e)                     to H,
//   A bnu stim / (b / bion - e)                to S,
// where e = ehvkt, B = exp(-E hckt) the level's Boltzmann factor, b its
// departure coefficient and bion that of the next stage's ground level; a
// level in thermal equilibrium adds A = x g B stim and A bnu.  A term may
// carry a further factor f per depth (the stage's density per gram), then
// A = (x g B (...)) f.  Where A is exactly 0 the level adds nothing to S
// (its source function taken as bnu), so that b = bion e, where A and the
// denominator vanish together, gives no NaN.
struct LevelSum {
  int nrhox = 0;
  const double* ehvkt = nullptr;
  const double* stim = nullptr;
  const double* bnu = nullptr;
  const double* bion = nullptr;    // nullptr: 1
  const double* factor = nullptr;  // nullptr: none
  bool thirds = false;             // some level enters in thirds (LevelTerm)
  double h[max_depth];
  double s[max_depth];
};

// An empty sum at depths 0..nrhox-1 of the current frequency point (the
// members ehvkt, stim and bnu of record freq).
LevelSum level_sum(int nrhox);

// Starts the sums with the levels above the tabulated ones as Kramers'
// continuum (in thermal equilibrium relative to the next stage):
//   H = front / rh (exp(top hckt) - edge) stim (times factor), S = H bnu,
// with front the Kramers factor z^4 2.815e29 / nu^3 (times 2 for He I), rh
// the Rydberg of the stage times hckt, top minus the excitation of the
// lowest level of the continuum seen from the ground, edge exp(-I hckt).
// The per-depth factor (if any) is the ionized stage's departure
// coefficient or the stage's density per gram; it is not LevelSum::factor.
void start_level_sum(LevelSum& sum, double front, const double* rh, double top,
                     const double* hckt, const double* edge, const double* factor);

// A level of the sum: xg = x g, boltzmann = B per depth (nullptr: 1, the
// stage's ground level), departure = b per depth (nullptr: thermal
// equilibrium, b = bion = 1), x = 0.  A level whose cross-section opens a
// third at a time (at the ion's first limit and again at its second) has
// its cross-section in x and g alone in xg, and adds
// A = x (g B (b - bion e)) / 3 (with a departure coefficient); a level
// without cross-section adds nothing and is left out.
struct LevelTerm {
  double xg = 0.0;
  const double* boltzmann = nullptr;
  const double* departure = nullptr;
  double x = 0.0;  // 0: not in thirds; LevelSum::thirds set where one is
};
// (A level read at every pair of depths: kept to 32 bytes.)
static_assert(sizeof(LevelTerm) == 32);

// Adds the levels in the order given.
void add_levels(LevelSum& sum, const LevelTerm* levels, int count);

// The free-free absorption that ends a source's sum, per depth:
//   front gaunt / nu xne / nu ions / nu stim / rho,
// front the source's constant over sqrt(T), gaunt coulff's factor.
struct FreeFreeTerm {
  double nu = 0.0;
  const double* front = nullptr;
  const double* gaunt = nullptr;
  const double* xne = nullptr;
  const double* ions = nullptr;
  const double* rho = nullptr;
  const double* stage = nullptr;  // N: the sums times N / rho first; nullptr: as they are
};

// The free-free term of the current point (record freq) for ions of charge
// nz (1 or 2, coulff's factors of the point) with the model's electron
// densities and mass densities (record state); stage as above.
FreeFreeTerm free_free_term(const double* front, int nz, const double* ions,
                            const double* stage, int nrhox);

// absorption = H (times N / rho) + the free-free term a, and source =
// (S (times N / rho) + a bnu) / absorption where that is > 0; elsewhere
// source is bnu when planck_where_none, else left as it is.
void finish_level_sum(const LevelSum& sum, const FreeFreeTerm& ff, double* absorption,
                      double* source, bool planck_where_none);

}  // namespace varnel7v::detail
