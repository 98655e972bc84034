// The Hopf function q(tau) of the grey atmosphere in radiative equilibrium,
// S(tau) = 3 H (tau + q(tau)), from its exact integral representation
//   q(tau) = q(inf) - int_0^1 g(mu) exp(-tau/mu) dmu,
//   g(mu)  = 1 / (2 sqrt(3) H(mu) [(1 - (mu/2) ln((1+mu)/(1-mu)))^2 + (pi mu/2)^2]),
// with Chandrasekhar's H-function of conservative isotropic scattering
//   ln H(mu) = -(mu/pi) int_0^{pi/2} ln(1 - theta cot theta)
//                                    / (cos^2 theta + mu^2 sin^2 theta) dtheta,
// and q(inf) = 6/pi^2 + (1/pi) int_0^{pi/2} (3/theta^2 - 1/(1 - theta cot theta)) dtheta.
// All integrals by tanh-sinh quadrature, which absorbs the logarithmic end
// points; q comes out to about 1e-12.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace hopf {

// Nodes of the tanh-sinh rule on (a, b): the abscissa, its distance from
// the nearer end (kept exact near the ends) and the weight.
struct Node {
  double x, from_a, from_b, weight;
};

inline std::vector<Node> tanh_sinh(double a, double b) {
  constexpr double h = 1.0 / 64.0;
  const double half = (b - a) / 2.0;
  std::vector<Node> nodes;
  for (int i = -4 * 64 - 32; i <= 4 * 64 + 32; ++i) {
    const double t = i * h;
    const double u = std::numbers::pi / 2.0 * std::sinh(t);
    const double c = std::cosh(u);
    // 1 - tanh(u) and 1 + tanh(u) without cancellation.
    const double minus = std::exp(-u) / c, plus = std::exp(u) / c;
    const double weight = h * half * std::numbers::pi / 2.0 * std::cosh(t) / (c * c);
    const Node node{a + half * plus, half * plus, half * minus, weight};
    if (node.from_a > 0.0 && node.from_b > 0.0 && weight > 0.0) nodes.push_back(node);
  }
  return nodes;
}

// 1 - theta cot theta, by its series at small theta.
inline double one_minus_theta_cot(double theta) {
  if (theta < 0.1) {
    const double t2 = theta * theta;
    return t2 * (1.0 / 3.0 + t2 * (1.0 / 45.0 + t2 * (2.0 / 945.0 +
                 t2 * (1.0 / 4725.0 + t2 * (2.0 / 93555.0)))));
  }
  return 1.0 - theta / std::tan(theta);
}

inline double h_function(double mu) {
  double sum = 0.0;
  for (const Node& n : tanh_sinh(0.0, std::numbers::pi / 2.0)) {
    const double s = std::sin(n.x), c = std::sin(n.from_b);  // cos theta
    sum += n.weight * std::log(one_minus_theta_cot(n.x)) / (c * c + mu * mu * s * s);
  }
  return std::exp(-mu / std::numbers::pi * sum);
}

// 3/theta^2 - 1/(1 - theta cot theta), by its series at small theta.
inline double q_infinity_integrand(double theta) {
  const double t2 = theta * theta;
  if (theta < 0.1) {
    // 1 - theta cot theta = (theta^2/3)(1 + a).
    const double a_over_t2 =
        1.0 / 15.0 + t2 * (2.0 / 315.0 + t2 * (1.0 / 1575.0 + t2 * (2.0 / 31185.0)));
    return 3.0 * a_over_t2 / (1.0 + t2 * a_over_t2);
  }
  return 3.0 / t2 - 1.0 / one_minus_theta_cot(theta);
}

inline double q_infinity() {
  double sum = 0.0;
  for (const Node& n : tanh_sinh(0.0, std::numbers::pi / 2.0)) {
    sum += n.weight * q_infinity_integrand(n.x);
  }
  return 6.0 / (std::numbers::pi * std::numbers::pi) + sum / std::numbers::pi;
}

class HopfFunction {
 public:
  HopfFunction() : q_inf_(q_infinity()) {
    for (const Node& n : tanh_sinh(0.0, 1.0)) {
      const double mu = n.x;
      const double l = 1.0 - mu / 2.0 * std::log((1.0 + mu) / n.from_b);
      const double t = l * l + std::numbers::pi * std::numbers::pi * mu * mu / 4.0;
      mu_.push_back(mu);
      weight_.push_back(n.weight / (2.0 * std::sqrt(3.0) * h_function(mu) * t));
    }
  }
  double operator()(double tau) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < mu_.size(); ++i) sum += weight_[i] * std::exp(-tau / mu_[i]);
    return q_inf_ - sum;
  }
  double at_infinity() const { return q_inf_; }

 private:
  double q_inf_;
  std::vector<double> mu_, weight_;
};

}  // namespace hopf
