// Continuous absorption of the negative hydrogen ion H-.
#pragma once

#include <string>
#include <vector>

namespace opacity_physics {

// Photodetachment cross-section of H- (cm^2): Wishart 1979, MNRAS 187, 59P,
// from 125 to 1630 nm (linear in wavelength between his points), and the
// R-matrix values of McLaughlin, Stancil, Sadeghpour & Forrey 2017,
// J. Phys. B 50, 114001, outside that range, i.e. in the ultraviolet and
// between 1630 nm and the detachment threshold at 0.7543 eV (linear in photon
// energy).  Zero below the threshold.
class HMinusBoundFree {
 public:
  // Reads opacity/hminus_bf/{wishart1979,mclaughlin2017}_*.txt.
  explicit HMinusBoundFree(const std::string& data_dir);
  double operator()(double nu) const;

  // Wishart's points, ascending wavelength (Angstrom), cross-sections in
  // units of 1e-18 cm^2.
  const std::vector<double>& wishart_angstrom() const { return wishart_angstrom_; }
  const std::vector<double>& wishart_sigma() const { return wishart_sigma_; }

  // The mean of McLaughlin et al.'s cross-section (units of 1e-18 cm^2) over
  // the photon energies [e_low, e_high] (eV): the integral of the piecewise
  // linear curve through their points, divided by the width.  It averages
  // over the resonances below and at the H(n = 2) threshold.
  double mclaughlin_mean(double e_low, double e_high) const;

 private:
  std::vector<double> wishart_angstrom_, wishart_sigma_;  // ascending wavelength
  std::vector<double> mclaughlin_ev_, mclaughlin_sigma_;  // ascending energy
};

// n(H-) / (n(H 1s) n_e) in LTE, cm^3: the Saha equation with g(H-) = 1,
// g(H 1s) = 2 and the electron affinity 0.754195 eV (6082.99 cm^-1,
// Lykke, Murray & Lineberger 1991):
// (1/4) (h^2 / (2 pi m k T))^(3/2) exp(0.754195 eV / kT).
double hminus_saha_factor(double t);

// Free-free absorption of H- per neutral hydrogen atom in the ground state
// per unit electron pressure, stimulated emission included, cm^4 dyn^-1:
// the fit of John 1988, A&A 193, 189 (eq. 6, Table 3) to Bell & Berrington
// 1987, valid for 1400 K <= T <= 10080 K and wavelengths from 0.1823 um on.
// Hotter gas takes the 10080 K value (H- is then negligible); below
// 0.1823 um the value at 0.1823 um is scaled as lambda^2.
double hminus_free_free(double t, double nu);

// John's fit itself at theta = 5040 / T and the wavelength lambda_um
// (micron), in the same units: the short-wavelength set of coefficients
// below 0.3645 um, the long-wavelength set from there on.
double john_free_free(double theta, double lambda_um);

// Checks that the fit's coefficients are those of
// <data_dir>/opacity/hminus_ff/john1988_fit_coefficients.txt (the published
// values with the two corrections noted there); throws if not.
void check_john_coefficients(const std::string& data_dir);

}  // namespace opacity_physics
