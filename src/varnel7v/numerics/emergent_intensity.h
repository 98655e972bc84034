// Emergent intensities of the transfer solver.
//
// Both forms give the formal solution I(0, mu) = int_0^inf S(t) exp(-t/mu)
// dt/mu for the directions angle(1..nmu), S being the parcoe fit of the
// source function, each piece integrated in closed form: exp(-t/mu)
// (S + mu S' + mu^2 S'') between the ends of its interval.  The last piece
// (a chord) is continued to infinite depth.
#pragma once

#include <array>
#include <span>

#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/numerics/piecewise_fit.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

// exp(-xtau8(j)/mu) on the fixed grid for the directions it was last
// filled for; entries with an exponent beyond 300 are 0 and end the sum of
// their direction.  The transfer solver keeps one for the shared record
// `mus`, filled again whenever the directions or their number change.
struct ExtauCache {
  std::array<std::array<double, nxtau>, max_mu> extau{};
  std::array<double, max_mu> angle{};
  int nmu = 0;
  bool filled = false;
};

inline ExtauCache extau_cache;

namespace detail {

// Fills `cache` for angle(1..nmu) (nmu <= 20) unless it holds them already.
void refresh_extau(ExtauCache& cache, std::span<const double> angle, int nmu);

// S given on the model's depths (snu over taunu, n points) into
// surfi(1..nmu).  Thin intervals (optical-depth step below 0.03 mu) use the
// series of the same integral instead of the closed form, which would
// cancel.
void model_grid_intensities(std::span<const double> taunu,
                            std::span<const double> snu, int n,
                            std::span<const double> angle, int nmu,
                            std::span<double> surfi);

// The fit of the source function s over the optical depths tau (n
// points): S = a + b t + c t^2 on each interval (parcoe), and from it ctwo
// = S'' = 2c, b2ct = S' at the top of the interval, b2ct1 = S' at its
// bottom.
template <class T, std::size_t N>
struct SourceFit {
  std::array<T, N> ctwo, b2ct, b2ct1;
};
template <class T, std::size_t N>
void fit_source(const T* s, const double* tau, int n, SourceFit<T, N>& fit) {
  std::array<T, N> a, b, c;
  parcoe_fit(s, tau, a.data(), b.data(), c.data(), n);
  for (int j = 0; j < n; ++j) {
    fit.ctwo[j] = 2.0 * c[j];
    fit.b2ct[j] = b[j] + fit.ctwo[j] * tau[j];
  }
  for (int j = 0; j + 1 < n; ++j) fit.b2ct1[j] = b[j] + fit.ctwo[j] * tau[j + 1];
}

// S given on the fixed optical-depth grid (xs8, 51 values; T is double or
// a block of lanes) into surfi(1..nmu), with the factors of `extau`, which
// must have been filled for these directions.
template <class T>
void fixed_grid_intensities(const T* xs8, const ExtauCache& extau,
                            std::span<const double> angle, int nmu, T* surfi) {
  SourceFit<T, nxtau> fit;
  fit_source(xs8, xtau8.data(), nxtau, fit);
  const auto& [ctwo, b2ct, b2ct1] = fit;

  for (int mu = 0; mu < nmu; ++mu) {
    const double am = angle[mu];
    const std::array<double, nxtau>& e = extau.extau[mu];
    T sum{};
    bool to_bottom = true;
    for (int j = 0; j + 1 < nxtau; ++j) {
      if (e[j] == 0.0) {
        to_bottom = false;
        break;
      }
      sum = sum + e[j] * (xs8[j] + (b2ct[j] + ctwo[j] * am) * am) -
            e[j + 1] * (xs8[j + 1] + (b2ct1[j] + ctwo[j] * am) * am);
    }
    if (to_bottom) {
      const int last = nxtau - 1;
      sum = sum + e[last] * (xs8[last] + (b2ct[last] + ctwo[last] * am) * am);
    }
    surfi[mu] = sum;
  }
}

}  // namespace detail
}  // namespace varnel7v
