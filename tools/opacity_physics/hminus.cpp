/*
 * Supplies the H- opacity pieces. The bound-free cross-section comes from two tabulated sets, one
 * in wavelength and one in photon energy, and the energy set can also be averaged over an
 * interval. The Saha factor relates n(H-) to n(H 1s) n_e. The free-free coefficient uses built-in
 * fit sets, which check_john_coefficients compares with the data file. HMinusBoundFree reads both
 * files in its constructor and orders both abscissae ascending for upper_bound.
 */
#include "opacity_physics/hminus.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "opacity_physics/constants.h"

namespace opacity_physics {
namespace {

// Two numeric columns per line; '#' lines skipped.
void read_columns(const std::string& path, std::vector<double>& x,
                  std::vector<double>& y) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double a, b;
    // Lines whose first two fields are not numbers are skipped without error.
    if (fields >> a >> b) {
      x.push_back(a);
      y.push_back(b);
    }
  }
  if (x.size() < 2) throw std::runtime_error("no data in " + path);
}

// Linear interpolation in an ascending abscissa; the caller keeps x inside.
double interpolate(const std::vector<double>& xs, const std::vector<double>& ys,
                   double x) {
  // i is the first abscissa above x, clamped to 1..size-1, so an x outside the table extrapolates
  // from the end segment. Example: xs {1, 2, 4}, x = 3 gives i = 2, p = 0.5.
  const auto i = std::clamp<std::ptrdiff_t>(
      std::upper_bound(xs.begin(), xs.end(), x) - xs.begin(), 1,
      static_cast<std::ptrdiff_t>(xs.size()) - 1);
  const double p = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
  return ys[i - 1] + p * (ys[i] - ys[i - 1]);
}

constexpr double affinity_cm = 6082.99;
constexpr double megabarn = 1e-18;  // cm^2, also the unit of Wishart's table

// John (1988) free-free coefficients A..F for n = 1..6; rows of zeros where a
// set has no term.  Set 1: 0.1823 <= lambda < 0.3645 um.  Set 2: longer.
constexpr double set1[6][6] = {
    {518.1021, -734.8666, 1021.1775, -479.0721, 93.1373, -6.4285},
    {473.2636, 1443.4137, -1977.3395, 922.3575, -178.9275, 12.3600},
    {-482.2089, -737.1616, 1096.8827, -521.1341, 101.7963, -7.0571},
    {115.5291, 169.6374, -245.6490, 114.2430, -21.9972, 1.5097},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0}};
constexpr double set2[6][6] = {
    {0, 0, 0, 0, 0, 0},
    {2483.346, 285.827, -2054.291, 2827.776, -1341.537, 208.952},
    {-3449.889, -1158.382, 8746.523, -11485.632, 5303.609, -812.939},
    {2200.040, 2427.719, -13651.105, 16755.524, -7510.494, 1132.738},
    {-696.271, -1841.400, 8624.970, -10051.530, 4400.067, -655.020},
    {88.283, 444.517, -1863.864, 2095.288, -901.788, 132.985}};

}  // namespace

double john_free_free(double theta, double lambda_um) {
  // The set is switched sharply at 0.3645 um, with no blending between the two fits.
  const auto& c = lambda_um < 0.3645 ? set1 : set2;
  const double l = lambda_um;
  double sum = 0.0;
  for (int n = 1; n <= 6; ++n) {
    const double* k = c[n - 1];
    // Term n is theta^((n+1)/2) (A l^2 + B + C/l + D/l^2 + E/l^3 + F/l^4): n = 1 uses theta^1 and
    // n = 2 uses theta^1.5. The zero rows add nothing.
    sum += std::pow(theta, (n + 1) / 2.0) *
           (k[0] * l * l + k[1] + k[2] / l + k[3] / (l * l) +
            k[4] / (l * l * l) + k[5] / (l * l * l * l));
  }
  return 1e-29 * sum;
}

void check_john_coefficients(const std::string& data_dir) {
  const std::string path = data_dir + "/opacity/hminus_ff/john1988_fit_coefficients.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  // The free-free rows come first: n and six coefficients, set 1 (n = 1..4)
  // then set 2 (n = 2..6).
  std::vector<std::vector<double>> rows;
  std::string line;
  // Scanning stops after nine lines with exactly seven numbers; lines with other counts are passed
  // over.
  while (std::getline(in, line) && rows.size() < 9) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    if (row.size() == 7) rows.push_back(row);
  }
  if (rows.size() != 9) throw std::runtime_error("no free-free fit in " + path);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int n = static_cast<int>(rows[r][0]);
    // The first four rows are checked against set1 and the rest against set2, each by the n in
    // column 0. The comparison is exact equality, so the file must hold the same decimal values.
    const double* k = r < 4 ? set1[n - 1] : set2[n - 1];
    for (int i = 0; i < 6; ++i)
      if (k[i] != rows[r][i + 1])
        throw std::runtime_error("John's coefficients differ from " + path);
  }
}

HMinusBoundFree::HMinusBoundFree(const std::string& data_dir) {
  const std::string dir = data_dir + "/opacity/hminus_bf/";
  read_columns(dir + "wishart1979_hminus_bf.txt", wishart_angstrom_,
               wishart_sigma_);
  // Both columns are reversed together so the pairs stay matched. The ascending order is then
  // checked further down.
  std::reverse(wishart_angstrom_.begin(), wishart_angstrom_.end());
  std::reverse(wishart_sigma_.begin(), wishart_sigma_.end());
  std::vector<double> ev, sigma;
  read_columns(dir + "mclaughlin2017_hminus_photodetachment.txt", ev, sigma);
  // The file repeats its 1000 eV point after 1090 eV: keep the rising part.
  for (std::size_t i = 0; i < ev.size(); ++i)
    if (mclaughlin_ev_.empty() || ev[i] > mclaughlin_ev_.back()) {
      mclaughlin_ev_.push_back(ev[i]);
      mclaughlin_sigma_.push_back(sigma[i]);
    }
  if (!std::is_sorted(wishart_angstrom_.begin(), wishart_angstrom_.end()) ||
      !std::is_sorted(mclaughlin_ev_.begin(), mclaughlin_ev_.end()))
    throw std::runtime_error("H- cross-sections not in order");
}

double HMinusBoundFree::operator()(double nu) const {
  const double angstrom = c_light / nu * 1e8;
  // The wavelength table is used wherever it covers the frequency, the energy table elsewhere, and
  // outside both the cross-section is zero.
  if (angstrom >= wishart_angstrom_.front() &&
      angstrom <= wishart_angstrom_.back())
    return megabarn * interpolate(wishart_angstrom_, wishart_sigma_, angstrom);
  const double ev = h_planck * nu / ev_erg;
  if (ev < mclaughlin_ev_.front() || ev > mclaughlin_ev_.back()) return 0.0;
  return megabarn * interpolate(mclaughlin_ev_, mclaughlin_sigma_, ev);
}

double HMinusBoundFree::mclaughlin_mean(double e_low, double e_high) const {
  // Written with !(e_low < e_high) so that equal ends and NaN both throw.
  if (!(e_low < e_high) || e_low < mclaughlin_ev_.front() ||
      e_high > mclaughlin_ev_.back())
    throw std::out_of_range("H- cross-section averaged outside its data");
  // The trapezoids between the interval's ends and the points inside it.
  double sum = 0.0, e = e_low;
  double s = interpolate(mclaughlin_ev_, mclaughlin_sigma_, e_low);
  auto next = std::upper_bound(mclaughlin_ev_.begin(), mclaughlin_ev_.end(), e_low);
  // Trapezoids over the table points strictly inside the interval, then a last one up to e_high.
  // The result is the integral divided by the width, so a constant sigma returns itself.
  for (; next != mclaughlin_ev_.end() && *next < e_high; ++next) {
    const double s_next = mclaughlin_sigma_[next - mclaughlin_ev_.begin()];
    sum += (*next - e) * (s + s_next) / 2;
    e = *next;
    s = s_next;
  }
  sum += (e_high - e) * (s + interpolate(mclaughlin_ev_, mclaughlin_sigma_, e_high)) / 2;
  return sum / (e_high - e_low);
}

double hminus_saha_factor(double t) {
  const double kt = k_boltzmann * t;
  // The result is multiplied by n(H 1s) n_e in opacity.cpp to give n(H-). It grows steeply as T
  // falls through the exponential of the binding energy over kT.
  return 0.25 * std::pow(h_planck * h_planck / (2.0 * pi * m_electron * kt), 1.5) *
         std::exp(affinity_cm * erg_per_cm / kt);
}

double hminus_free_free(double t, double nu) {
  // theta = 5040/T, held at 0.5 or above, so above 10080 K the fit is evaluated as at 10080 K.
  // Example: T = 5040 K gives theta = 1.
  const double theta = std::max(5040.0 / t, 0.5);
  const double lambda_um = c_light / nu * 1e4;
  constexpr double shortest = 0.1823;
  // Shortward of 0.1823 um the edge value is scaled by (lambda/0.1823)^2. Example: 0.09115 um
  // gives a quarter of it.
  if (lambda_um >= shortest) return john_free_free(theta, lambda_um);
  const double ratio = lambda_um / shortest;
  return john_free_free(theta, shortest) * ratio * ratio;
}

}  // namespace opacity_physics
