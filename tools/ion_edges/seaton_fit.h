// Ground-state photoionization cross-sections of Verner, Ferland, Korista &
// Yakovlev 1996 (ApJ 465, 487), as tabulated in the shared data folder, and
// their fit in Seaton's form
//   sigma(nu) = sigma_T (alpha + (1 - alpha) r) r^s,   r = nu0 / nu,
// with 2s a whole number.
#pragma once

#include <string>
#include <vector>

namespace ion_edges {

struct CrossSection {
  double threshold_ev = 0.0;
  std::vector<double> energy_ev;  // ascending, from the threshold
  std::vector<double> sigma;      // cm2
};

// The tabulated ground-state cross-section of element z, stage (1 =
// neutral), from opacity/hot_ion_edges/verner1996_*.dat; throws when the
// block is missing.
CrossSection read_verner(const std::string& data_dir, int z, int stage);

struct SeatonFit {
  double sigma_t = 0.0;  // cm2 at the threshold
  double alpha = 0.0;
  int twice_s = 0;
  double rms = 0.0;      // of ln sigma over the fitted points
};

// Least squares in ln sigma over the points from the threshold to
// `span` times the threshold energy: 2s = 1..10 and alpha > 0 searched, the
// threshold cross-section solved for.
SeatonFit fit_seaton(const CrossSection& c, double span);

}  // namespace ion_edges
