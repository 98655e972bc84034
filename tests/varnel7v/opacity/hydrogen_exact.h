// Exact non-relativistic hydrogen, computed from the wave functions, as
// independent truth for the hydrogen-line tests:
//   - the oscillator strength of a line n -> n' and the part of it carried by
//     the Stark components that a static field displaces (the parabolic
//     states of each shell are found by diagonalizing z within the shell,
//     so the phases of the spherical states cancel);
//   - the photoionization cross-section of shell n at its threshold, with
//     the zero-energy Coulomb function sqrt(2r) J_{2l+1}(sqrt(8r))
//     normalized per hartree.
// Atomic units throughout; radial integrals on r = s^2 by Simpson's rule.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace hydrogen_exact {

class Hydrogen {
 public:
  // Levels up to n_max; the grid reaches 5 n_max^2 + 60 bohr.
  explicit Hydrogen(int n_max, int points = 40000) : points_(points) {
    s_max_ = std::sqrt(5.0 * n_max * n_max + 60.0);
    ds_ = s_max_ / points_;
  }

  // f(n -> up) summed over the sublevels, and its displaced part.
  struct Line {
    double total = 0.0;
    double displaced = 0.0;
  };

  Line oscillator_strength(int n, int up) {
    double all = 0.0, moved = 0.0;
    for (int m = -(n - 1); m <= n - 1; ++m) {
      const Shell& low = shell(n, m);
      for (int q = -1; q <= 1; ++q) {
        const int mu = m + q;
        if (std::abs(mu) > up - 1) continue;
        const Shell& high = shell(up, mu);
        // <up l' mu | r_q | n l m> for every l, l'.
        std::vector<std::vector<double>> d(high.l.size(),
                                           std::vector<double>(low.l.size()));
        for (std::size_t b = 0; b < high.l.size(); ++b)
          for (std::size_t a = 0; a < low.l.size(); ++a)
            d[b][a] = dipole(up, high.l[b], mu, n, low.l[a], m, q);
        for (std::size_t kb = 0; kb < high.l.size(); ++kb)
          for (std::size_t ka = 0; ka < low.l.size(); ++ka) {
            double amp = 0.0;
            for (std::size_t b = 0; b < high.l.size(); ++b)
              for (std::size_t a = 0; a < low.l.size(); ++a)
                amp += high.vec[kb][b] * low.vec[ka][a] * d[b][a];
            const double p = amp * amp;
            all += p;
            if (std::abs(high.val[kb] - low.val[ka]) > 1e-6) moved += p;
          }
      }
    }
    const double de = 0.5 * (1.0 / (n * n) - 1.0 / (up * up));
    const double scale = 2.0 / 3.0 * de / (n * n);
    return {scale * all, scale * moved};
  }

  // Photoionization cross-section of shell n (all l, weighted by 2l + 1) at
  // its threshold, in units of a0^2.
  double threshold_cross_section(int n) {
    const double alpha = 7.2973525693e-3;
    const double pi = 3.14159265358979323846;
    const double omega = 0.5 / (n * n);
    double sum = 0.0;
    for (int l = 0; l < n; ++l) {
      double sl = 0.0;
      for (int lp : {l - 1, l + 1}) {
        if (lp < 0) continue;
        const double r = integrate([&](double x) {
          return radial(n, l, x) * x *
                 std::sqrt(2.0 * x) * std::cyl_bessel_j(2.0 * lp + 1.0, std::sqrt(8.0 * x));
        });
        sl += std::max(l, lp) / (2.0 * l + 1.0) * r * r;
      }
      sum += (2.0 * l + 1.0) / (n * n) * (4.0 * pi * pi * alpha / 3.0) * omega * sl;
    }
    return sum;
  }

 private:
  struct Shell {
    std::vector<int> l;                     // basis |n l m>, l = |m|..n-1
    std::vector<double> val;                // eigenvalues of z
    std::vector<std::vector<double>> vec;   // eigenvectors, vec[k][basis]
  };

  // r R_nl(r).
  static double radial(int n, int l, double r) {
    const double x = 2.0 * r / n;
    const int k = n - l - 1;
    const double a = 2.0 * l + 1.0;
    double lag0 = 1.0, lag = 1.0;
    if (k >= 1) lag = 1.0 + a - x;
    for (int i = 1; i < k; ++i) {
      const double next = ((2.0 * i + 1.0 + a - x) * lag - (i + a) * lag0) / (i + 1.0);
      lag0 = lag;
      lag = next;
    }
    const double log_norm = 0.5 * (3.0 * std::log(2.0 / n) + std::lgamma(k + 1.0) -
                                   std::log(2.0 * n) - std::lgamma(n + l + 1.0));
    if (r == 0.0) return 0.0;
    return r * std::exp(log_norm + l * std::log(x) - r / n) * lag;
  }

  double integrate(const std::function<double(double)>& f) const {
    double sum = 0.0;
    for (int i = 0; i <= points_; ++i) {
      const double s = i * ds_;
      const double w = (i == 0 || i == points_) ? 1.0 : (i % 2 ? 4.0 : 2.0);
      sum += w * f(s * s) * 2.0 * s;
    }
    return sum * ds_ / 3.0;
  }

  // r R_nl(r) at the grid points r_i = (i ds)^2.
  const std::vector<double>& samples(int n, int l) {
    std::vector<double>& v = samples_[std::make_pair(n, l)];
    if (v.empty()) {
      v.resize(points_ + 1);
      for (int i = 0; i <= points_; ++i) v[i] = radial(n, l, i * ds_ * i * ds_);
    }
    return v;
  }

  // Simpson weights of the integral over r, dr = 2 s ds, times r.
  const std::vector<double>& r_weights() {
    if (r_weights_.empty()) {
      r_weights_.resize(points_ + 1);
      for (int i = 0; i <= points_; ++i) {
        const double s = i * ds_;
        const double w = (i == 0 || i == points_) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        r_weights_[i] = w * 2.0 * s * ds_ / 3.0 * s * s;
      }
    }
    return r_weights_;
  }

  // The integral of r R_n1l1 R_n2l2 r^2 dr.
  double radial_integral(int n1, int l1, int n2, int l2) {
    const auto key = std::make_pair(std::make_pair(n1, l1), std::make_pair(n2, l2));
    auto it = radial_cache_.find(key);
    if (it != radial_cache_.end()) return it->second;
    const std::vector<double>& a = samples(n1, l1);
    const std::vector<double>& b = samples(n2, l2);
    const std::vector<double>& w = r_weights();
    double v = 0.0;
    for (int i = 0; i <= points_; ++i) v += w[i] * a[i] * b[i];
    radial_cache_[key] = v;
    radial_cache_[std::make_pair(key.second, key.first)] = v;
    return v;
  }

  static double log_factorial(int n) { return std::lgamma(n + 1.0); }

  // Wigner 3j symbol (j1 j2 j3; m1 m2 m3) for integer arguments (Racah).
  static double three_j(int j1, int j2, int j3, int m1, int m2, int m3) {
    if (m1 + m2 + m3 != 0 || std::abs(m1) > j1 || std::abs(m2) > j2 ||
        std::abs(m3) > j3 || j3 < std::abs(j1 - j2) || j3 > j1 + j2)
      return 0.0;
    const double pre =
        0.5 * (log_factorial(j1 + j2 - j3) + log_factorial(j1 - j2 + j3) +
               log_factorial(-j1 + j2 + j3) - log_factorial(j1 + j2 + j3 + 1) +
               log_factorial(j1 + m1) + log_factorial(j1 - m1) + log_factorial(j2 + m2) +
               log_factorial(j2 - m2) + log_factorial(j3 + m3) + log_factorial(j3 - m3));
    double sum = 0.0;
    for (int t = 0; t <= j1 + j2 + j3 + 1; ++t) {
      const int a = t, b = j3 - j2 + t + m1, c = j3 - j1 + t - m2, d = j1 + j2 - j3 - t,
                e = j1 - t - m1, f = j2 - t + m2;
      if (b < 0 || c < 0 || d < 0 || e < 0 || f < 0) continue;
      const double term = std::exp(pre - log_factorial(a) - log_factorial(b) -
                                   log_factorial(c) - log_factorial(d) -
                                   log_factorial(e) - log_factorial(f));
      sum += (t % 2 ? -term : term);
    }
    return ((j1 - j2 - m3) % 2 ? -sum : sum);
  }

  // <n2 l2 m2 | r_q | n1 l1 m1>.
  double dipole(int n2, int l2, int m2, int n1, int l1, int m1, int q) {
    if (std::abs(l2 - l1) != 1 || m2 != m1 + q) return 0.0;
    const double angular = ((m2 % 2) ? -1.0 : 1.0) *
                           std::sqrt((2.0 * l2 + 1.0) * (2.0 * l1 + 1.0)) *
                           three_j(l2, 1, l1, -m2, q, m1) * three_j(l2, 1, l1, 0, 0, 0);
    return angular * radial_integral(n2, l2, n1, l1);
  }

  // The parabolic states of shell n with magnetic number m.
  const Shell& shell(int n, int m) {
    const auto key = std::make_pair(n, m);
    auto it = shells_.find(key);
    if (it != shells_.end()) return it->second;
    Shell s;
    for (int l = std::abs(m); l < n; ++l) s.l.push_back(l);
    const std::size_t k = s.l.size();
    std::vector<std::vector<double>> a(k, std::vector<double>(k, 0.0));
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t j = 0; j < k; ++j)
        a[i][j] = dipole(n, s.l[i], m, n, s.l[j], m, 0);
    std::vector<std::vector<double>> v(k, std::vector<double>(k, 0.0));
    for (std::size_t i = 0; i < k; ++i) v[i][i] = 1.0;
    jacobi(a, v);
    for (std::size_t i = 0; i < k; ++i) {
      s.val.push_back(a[i][i]);
      std::vector<double> column(k);
      for (std::size_t j = 0; j < k; ++j) column[j] = v[j][i];
      s.vec.push_back(column);
    }
    return shells_[key] = s;
  }

  // Cyclic Jacobi rotations: a becomes diagonal, v holds the eigenvectors
  // in its columns.
  static void jacobi(std::vector<std::vector<double>>& a,
                     std::vector<std::vector<double>>& v) {
    const std::size_t k = a.size();
    for (int sweep = 0; sweep < 100; ++sweep) {
      double off = 0.0;
      for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = p + 1; q < k; ++q) off += a[p][q] * a[p][q];
      if (off < 1e-26) return;
      for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = p + 1; q < k; ++q) {
          if (a[p][q] == 0.0) continue;
          const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
          const double t = (theta >= 0 ? 1.0 : -1.0) /
                           (std::abs(theta) + std::sqrt(theta * theta + 1.0));
          const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
          for (std::size_t r = 0; r < k; ++r) {
            const double arp = a[r][p], arq = a[r][q];
            a[r][p] = c * arp - s * arq;
            a[r][q] = s * arp + c * arq;
          }
          for (std::size_t r = 0; r < k; ++r) {
            const double apr = a[p][r], aqr = a[q][r];
            a[p][r] = c * apr - s * aqr;
            a[q][r] = s * apr + c * aqr;
          }
          for (std::size_t r = 0; r < k; ++r) {
            const double vrp = v[r][p], vrq = v[r][q];
            v[r][p] = c * vrp - s * vrq;
            v[r][q] = s * vrp + c * vrq;
          }
        }
    }
  }

  int points_;
  double s_max_;
  double ds_;
  std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, double> radial_cache_;
  std::map<std::pair<int, int>, Shell> shells_;
  std::map<std::pair<int, int>, std::vector<double>> samples_;
  std::vector<double> r_weights_;
};

}  // namespace hydrogen_exact
