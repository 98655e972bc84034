/*
 * Builds the bound-free absorption H and emission S of a stage at every depth, then turns them
 * into an absorption and a source function. The calls go in order: level_sum takes the frequency
 * arrays; start_level_sum seeds h and s with the Kramers continuum (or the caller fills them);
 * add_levels adds the tabulated levels; finish_level_sum adds the free-free term from
 * free_free_term and divides. The sum keeps pointers into records freq and state, and into the
 * Gaunt cache, so those must not change until finish_level_sum returns.
 */
#include "varnel7v/opacity/level_sum.h"

#include <cmath>

#include "varnel7v/opacity/depth_lanes.h"
#include "varnel7v/opacity/free_free_gaunt.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"

namespace varnel7v::detail {

LevelSum level_sum(int nrhox) {
  // h and s are left unset; they must be filled before add_levels. bion, factor and thirds keep
  // their defaults.
  LevelSum sum;
  sum.nrhox = nrhox;
  sum.ehvkt = freq.ehvkt.data();
  sum.stim = freq.stim.data();
  sum.bnu = freq.bnu.data();
  return sum;
}

void start_level_sum(LevelSum& sum, double front, const double* rh, double top,
                     const double* hckt, const double* edge, const double* factor) {
  double boltzmann[max_depth];
  // Computed per depth first; top is minus an excitation, so this is a Boltzmann factor.
  for (int j = 0; j < sum.nrhox; ++j) boltzmann[j] = std::exp(top * hckt[j]);
  for_depths(sum.nrhox, [&]<class G>(int j) {
    using T = typename G::T;
    T h = G::all(front) / G::at(rh + j) * (G::at(boltzmann + j) - G::at(edge + j)) *
          G::at(sum.stim + j);
    // Applied after stim, so the per-depth factor scales both H and S.
    if (factor) h = h * G::at(factor + j);
    G::put(sum.h + j, h);
    G::put(sum.s + j, h * G::at(sum.bnu + j));
  });
}

namespace {

// The levels at every depth, for one combination of what the sum carries
// (known at compile time); per depth the levels in their order, each as
// (x g) B (...) f, or x (g B (...)) / 3 f for a level in thirds.
template <bool Bion, bool Factor, bool Thirds>
void add_terms(LevelSum& sum, const LevelTerm* levels, int count) {
  // Copied into locals so the lambda can capture them by value.
  const double* const stim = sum.stim;
  const double* const bnu = sum.bnu;
  const double* const e = sum.ehvkt;
  const double* const bion = sum.bion;
  const double* const f = sum.factor;
  double* const h = sum.h;
  double* const s = sum.s;
  for_depths(sum.nrhox, [=]<class G>(int j) {
    using T = typename G::T;
    const T stimj = G::at(stim + j), bnuj = G::at(bnu + j), ej = G::at(e + j);
    T bionj{};
    bool bion_one = true;
    if constexpr (Bion) {
      bionj = G::at(bion + j);
      // True only when every depth in the lane has bion equal to 1, so a mixed lane still divides.
      bion_one = G::all_equal(bionj, 1.0);
    }
    T fj{};
    if constexpr (Factor) fj = G::at(f + j);
    T hj = G::at(h + j), sj = G::at(s + j);
    for (int k = 0; k < count; ++k) {
      const LevelTerm& level = levels[k];
      T a = G::all(level.xg);
      // A null pointer marks the ground level, which has factor 1.
      if (level.boltzmann) a = a * G::at(level.boltzmann + j);
      T emission;
      // A level in thermal equilibrium emits exactly bnu times its absorption.
      if (level.departure == nullptr) {
        a = a * stimj;
        if constexpr (Factor) a = a * fj;
        emission = a * bnuj;
      } else {
        const T bj = G::at(level.departure + j);
        T denominator;
        if constexpr (Bion) {
          a = a * (bj - bionj * ej);
          // b / 1 is b: the division is skipped where the next stage's
          // ground level is in thermal equilibrium.
          denominator = (bion_one ? bj : bj / bionj) - ej;
        } else {
          a = a * (bj - ej);
          denominator = bj - ej;
        }
        if constexpr (Thirds) {
          // With x = 3e-18, g = 5, B = 1, b = bion = 1 and e = 0.1, a = 3e-18 * 5 * 0.9 / 3 =
          // 4.5e-18. A level with x = 0 keeps the plain form even when Thirds is set.
          if (level.x != 0.0) a = G::all(level.x) * a / 3.0;
        }
        if constexpr (Factor) a = a * fj;
        // Where a is 0 the level adds nothing to the emission.
        emission = G::where_nonzero(a, a * bnuj * stimj / denominator);
      }
      hj = hj + a;
      sj = sj + emission;
    }
    G::put(h + j, hj);
    G::put(s + j, sj);
  });
}

template <bool Thirds>
void add_terms_of(LevelSum& sum, const LevelTerm* levels, int count) {
  // Picks one of four instantiations, so the tests on bion and factor are made once per call, not
  // once per level and depth.
  if (sum.bion && sum.factor) return add_terms<true, true, Thirds>(sum, levels, count);
  if (sum.bion) return add_terms<true, false, Thirds>(sum, levels, count);
  if (sum.factor) return add_terms<false, true, Thirds>(sum, levels, count);
  add_terms<false, false, Thirds>(sum, levels, count);
}

}  // namespace

void add_levels(LevelSum& sum, const LevelTerm* levels, int count) {
  if (sum.thirds) return add_terms_of<true>(sum, levels, count);
  add_terms_of<false>(sum, levels, count);
}

FreeFreeTerm free_free_term(const double* front, int nz, const double* ions,
                            const double* stage, int nrhox) {
  FreeFreeTerm ff;
  ff.nu = freq.freq;
  ff.front = front;
  // Filled or reused from the cache for charge nz at the current frequency.
  ff.gaunt = free_free_gaunts(nz, nrhox);
  ff.xne = state.xne.data();
  ff.ions = ions;
  ff.rho = state.rho.data();
  ff.stage = stage;
  return ff;
}

void finish_level_sum(const LevelSum& sum, const FreeFreeTerm& ff, double* absorption,
                      double* source, bool planck_where_none) {
  for_depths(sum.nrhox, [&]<class G>(int j) {
    using T = typename G::T;
    const T nu = G::all(ff.nu), rho = G::at(ff.rho + j), bnu = G::at(sum.bnu + j);
    T h = G::at(sum.h + j), s = G::at(sum.s + j);
    // Only the bound-free sums are scaled by N / rho; the free-free term is added afterwards,
    // unscaled.
    if (ff.stage) {
      const T n = G::at(ff.stage + j);
      h = h * n / rho;
      s = s * n / rho;
    }
    // front gaunt xne ions stim / (nu^3 rho), with each division by nu applied as a separate step.
    const T a = G::at(ff.front + j) * G::at(ff.gaunt + j) / nu * G::at(ff.xne + j) / nu *
                G::at(ff.ions + j) / nu * G::at(sum.stim + j) / rho;
    h += a;
    s += a * bnu;
    G::put(absorption + j, h);
    // With planck_where_none false, a depth whose absorption is not positive keeps the source
    // value it already had.
    const T otherwise = planck_where_none ? bnu : G::at(source + j);
    G::put(source + j, G::where_positive(h, s / h, otherwise));
  });
}

}  // namespace varnel7v::detail
