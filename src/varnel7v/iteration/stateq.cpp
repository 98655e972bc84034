#include "varnel7v/iteration/stateq.h"

#include <cmath>
#include <cstdint>

#include "common/powers.h"
#include "varnel7v/iteration/vectorize.h"
#include "varnel7v/numerics/expi.h"
#include "varnel7v/numerics/solvit.h"

namespace varnel7v {

namespace {

// Absorption oscillator strengths f(i, k) of hydrogen, levels 1..8
// ([i-1][k-1], 0 where k <= i).
constexpr double f[8][8] = {
    {0, 0.4162, 0.0791, 0.02899, 0.01394, 0.0078, 0.004814, 0.003184},
    {0, 0, 0.6408, 0.1193, 0.04467, 0.02209, 0.01271, 0.008037},
    {0, 0, 0, 0.842, 0.1506, 0.05585, 0.02768, 0.01604},
    {0, 0, 0, 0, 1.038, 0.1794, 0.06551, 0.03229},
    {0, 0, 0, 0, 0, 1.231, 0.207, 0.07455},
    {0, 0, 0, 0, 0, 0, 1.425, 0.234},
    {0, 0, 0, 0, 0, 0, 0, 1.615},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// The ionization energy of hydrogen (eV).
constexpr double chi_h = 13.595;

}  // namespace

double hminus_photodetachment(double freq) {
  if (freq <= 1.8259e14) return 0.0;
  if (freq < 2.111e14) return (1.052e13 / freq - 0.1251) / freq + 3.695e-16;
  return ((((4.808e11 / freq) * 1e30 - 5.519e27) / freq + 1.481e13) / freq +
          0.005358) /
             freq +
         6.801e-20;
}

HydrogenCollisions hydrogen_collision_rates(double t, double tkev, double xne) {
  HydrogenCollisions q{};
  const double th = chi_h / tkev;
  for (int i = 0; i < 8; ++i) {
    const double y = i + 1;
    q[i][i] = 2.2e-8 * common::ipow(y, 3) / std::sqrt(th) *
              std::exp(-th / common::ipow(y, 2)) * xne;
    for (int k = i + 1; k < 8; ++k) {
      const double z = k + 1;
      const double gik = 1.0 / common::ipow(y, 2) - 1.0 / common::ipow(z, 2);
      const double x0 = th * gik;
      const double e1 = expi(1, x0);
      const double e5 = expi(5, x0);
      const double rate = 2.186e-10 * f[i][k] / common::ipow(gik, 2) * x0 *
                          std::sqrt(t) * (e1 + 0.148 * x0 * e5);
      q[i][k] = rate * xne;
      q[k][i] = q[i][k] * common::ipow(y / z, 2) * std::exp(x0);
    }
  }
  return q;
}

std::array<double, 6> hydrogen_departures(const HydrogenCollisions& qcoll,
                                          const std::array<double, 6>& qradik,
                                          const std::array<double, 6>& qradki) {
  // a(i, k) at [(k-1) 6 + (i-1)].
  std::array<double, 36> a{};
  std::array<double, 6> right{};
  for (int i = 0; i < 6; ++i) {
    right[i] = qradki[i] + qcoll[i][i] + qcoll[i][6] + qcoll[i][7];
    double out = 0.0;
    for (int k = 0; k < 8; ++k) out += qcoll[i][k];
    const double diagonal = qradik[i] + out;
    for (int k = 0; k < 6; ++k) a[k * 6 + i] = k == i ? diagonal : -qcoll[i][k];
  }
  std::array<std::int32_t, 6> work{};
  solvit(a, 6, right, work);
  return right;
}

HminusCollisions hminus_collision_rates(double t, double xne, double b1xnfph1,
                                        double xnfph2) {
  const double theta = 5040.0 / t;
  HminusCollisions q;
  q.qelect = 1.9952632879238763e-09 * (std::sqrt(theta) * theta) * xne;
  q.qassoc = 3.990526575847753e-09 * b1xnfph1;
  q.qcharg = 3.981070761938099e-08 * std::pow(theta, 0.333333) * xnfph2;
  return q;
}

VARNEL7V_VECTORIZE void add_rate_point(const RatePoint& point, StateqCache& sums) {
  // 4 pi / h and 2 h / c^2 with h = 6.6256e-27, held to binary32 precision.
  const double rfrwt = 1.89664316507122e+27 * point.rcowt / point.freq;
  const double hvc =
      1.3251200744985003e-26 * point.freq * common::ipow(point.freq / 29979245800.0, 2);
  const int n = point.n;
  depth_array rj, rje, rjedt;
  for (int j = 0; j < n; ++j) {
    rj[j] = rfrwt * point.jnu[j];
    rje[j] = rfrwt * point.ehvkt[j] * (point.jnu[j] + hvc);
    rjedt[j] = rje[j] * point.hkt[j] * point.freq / point.t[j];
  }
  for (int i = 1; i < 6; ++i) {
    const double sigma = point.hcont[i - 1];
    double* __restrict ik = sums.qradik[i].data();
    double* __restrict d = sums.dqrad[i].data();
    double* __restrict ki = sums.qradki[i].data();
    for (int j = 0; j < n; ++j) {
      ik[j] += sigma * rj[j];
      d[j] += sigma * rjedt[j];
      ki[j] += sigma * rje[j];
    }
  }
  const double sigma = point.hminbf;
  for (int j = 0; j < n; ++j) {
    sums.qrdhmk[j] += sigma * rj[j];
    sums.dqrd[j] += sigma * rjedt[j];
    sums.qrdkhm[j] += sigma * rje[j];
  }
}

}  // namespace varnel7v
