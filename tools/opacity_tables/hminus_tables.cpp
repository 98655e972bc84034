// The H- tables of hminop: free-free from John's fit, bound-free from
// Wishart and from McLaughlin et al. in the ultraviolet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "opacity_physics/constants.h"
#include "opacity_physics/hminus.h"
#include "source_writer.h"
#include "tables.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/opacity/hminop_table.h"

namespace opacity_tables {
namespace {

using namespace varnel7v;

// The ultraviolet nodes (nm) below Wishart's first wavelength, 125 nm: every
// 5 nm or so where the cross-section is smooth, closer around the
// resonances at the H(n = 2) threshold near 113 nm (10.95 eV).
constexpr double ultraviolet_nm[] = {18.0, 20.0, 23.0,  26.0,   30.0,  35.0, 40.0,
                                     45.0, 50.0, 57.0,  64.0,   71.0,  78.0, 85.0,
                                     92.0, 99.0, 106.0, 110.0,  112.0, 113.05, 115.0};
// The count follows the array, so adding or removing a node changes ultraviolet_nodes and the
// averaging loop with it.
constexpr int ultraviolet_nodes = sizeof ultraviolet_nm / sizeof ultraviolet_nm[0];
// hc / 1643.91 nm is about 0.754 eV, the detachment threshold. This node is appended last, with a
// cross-section of 0.
constexpr double threshold_nm = 1643.91;
// h c in eV nm (CODATA 2018).
constexpr double hc_ev_nm = opacity_physics::h_planck * opacity_physics::c_light * 1e7 /
                            opacity_physics::ev_erg;

}  // namespace

void write_hminus_tables(const std::string& data_dir, const std::string& out_dir) {
  // A coefficient mismatch throws here, before anything is computed or written.
  opacity_physics::check_john_coefficients(data_dir);
  const opacity_physics::HMinusBoundFree bound_free(data_dir);

  // Free-free: John's fit at every node, in units of 1e-26 cm4 dyn-1.
  std::vector<GivenCell> cells;
  const char* first[hminus_ff_thetas] = {"0.0178", "0.0222", "0.0308", "0.0402",
                                         "0.0498", "0.0596", "0.0695", "0.0795",
                                         "0.0896", "0.131",  "0.172"};
  const char* last[hminus_ff_thetas] = {"75.1",  "90.0",  "118.0", "144.0",
                                        "168.0", "191.0", "212.0", "234.0",
                                        "253.0", "325.0", "388.0"};
  std::vector<std::string> ff;
  std::vector<std::string> ff_rows;
  for (int t = 0; t < hminus_ff_thetas; ++t) {
    char row[32];
    std::snprintf(row, sizeof row, "theta = %.1f", thetaff[t]);
    ff_rows.push_back(row);
    for (int i = 0; i < hminus_ff_waves; ++i) {
      // john_free_free takes the wavelength in microns. Dividing its result by 1e-26 gives the
      // table's unit of 1e-26 cm4 dyn-1.
      const double lambda_um = 91.134 / wavek[i] / 1000.0;
      const double value = opacity_physics::john_free_free(thetaff[t], lambda_um) / 1e-26;
      // Only the first and last wavelength columns have given values. The inner columns keep
      // John's fit.
      const char* given = i == 0 ? first[t] : i == hminus_ff_waves - 1 ? last[t] : nullptr;
      if (given) {
        cells.push_back({"ff(" + std::to_string(t + 1) + "," + std::to_string(i + 1) + ")",
                         given, value, false});
        ff.push_back(double_literal(std::stod(given), 6));
      } else {
        ff.push_back(double_literal(value, 6));
      }
    }
  }

  // Bound-free nodes: the ultraviolet ones, Wishart's, the threshold.
  std::vector<double> wbf(ultraviolet_nm, ultraviolet_nm + ultraviolet_nodes);
  // bf is filled in the same order as wbf: the 21 ultraviolet values, then Wishart's, then the
  // threshold.
  std::vector<double> bf;
  const std::vector<double>& angstrom = bound_free.wishart_angstrom();
  // Wishart's wavelengths are converted from Angstrom to nm.
  for (double a : angstrom) wbf.push_back(a / 10.0);
  wbf.push_back(threshold_nm);
  // Both the count and the ordering are checked, so every ultraviolet node must lie below
  // Wishart's first wavelength of 125 nm, and his last below the threshold.
  if (static_cast<int>(wbf.size()) != hminus_bf_points || !std::is_sorted(wbf.begin(), wbf.end()))
    throw std::runtime_error("H- bound-free nodes: wrong count or order");
  // Ultraviolet values: McLaughlin's cross-section averaged over the photon
  // energies nearer to the node than to its neighbours.
  for (int k = 0; k < ultraviolet_nodes; ++k) {
    // Each window runs halfway in energy to both neighbours. For k = 0, e = hc/18 nm ≈ 68.88 eV,
    // below = hc/20 nm ≈ 61.99 eV, and above mirrors it to 75.77 eV, giving the mean over [65.44,
    // 72.32] eV. At k = 20 (115 nm) the lower neighbour is Wishart's 125 nm node.
    const double e = hc_ev_nm / wbf[k];
    // The shortest node has no neighbour above it in energy, so its gap to the next node is
    // mirrored.
    const double above = k == 0 ? e + (e - hc_ev_nm / wbf[1]) : hc_ev_nm / wbf[k - 1];
    const double below = hc_ev_nm / wbf[k + 1];
    bf.push_back(bound_free.mclaughlin_mean((e + below) / 2, (e + above) / 2));
  }
  // Wishart's values are taken at his points as they stand, not averaged.
  for (double s : bound_free.wishart_sigma()) bf.push_back(s);
  bf.push_back(0.0);
  // Given values are found by exact equality with a node, so each wavelength here must match a wbf
  // entry bit for bit. 850 is one of Wishart's points (8500 Angstrom / 10).
  const struct { double nm; const char* text; } given_bf[] = {
      {18.0, "0.067"}, {113.05, "95.0"}, {850.0, "40.01"}, {threshold_nm, "0.0"}};
  std::vector<std::string> wbf_text, bf_text;
  for (int k = 0; k < hminus_bf_points; ++k) {
    wbf_text.push_back(double_literal(wbf[k], 6));
    bf_text.push_back(double_literal(bf[k], 6));
  }
  for (const auto& g : given_bf) {
    const auto k = std::find(wbf.begin(), wbf.end(), g.nm) - wbf.begin();
    // A missing node makes std::find return the end, that is k == hminus_bf_points.
    if (k == hminus_bf_points) throw std::logic_error("a given H- node is missing");
    char where[48];
    std::snprintf(where, sizeof where, "bf(%g nm)", g.nm);
    // The computed value is recorded before being overwritten, so the report can compare the two.
    cells.push_back({where, g.text, bf[k], false});
    // Both the number and its text are replaced, so the positivity scan below tests the values
    // that are actually written.
    bf[k] = std::stod(g.text);
    bf_text[k] = double_literal(bf[k], 6);
  }
  for (const std::string& line : given_cell_report(cells)) std::printf("hminop: %s\n", line.c_str());

  // The table as hminop reads it (map1 from 18 nm to the threshold) stays
  // positive.
  double lowest = 1e300, at = 0.0;
  // The scan uses the same map1 interpolation that hminop applies, at 0.01 nm steps: about 162 600
  // evaluations, each at a single wavelength.
  for (double nm = 18.0; nm < threshold_nm; nm += 0.01) {
    double value;
    map1(wbf, bf, hminus_bf_points, std::span<const double>(&nm, 1),
         std::span<double>(&value, 1), 1);
    if (value < lowest) {
      lowest = value;
      at = nm;
    }
  }
  std::printf("hminop: bound-free through map1 from 18 nm to the threshold: lowest %.4g at %.2f nm\n",
              lowest, at);
  // The negated comparison also rejects a NaN minimum.
  if (!(lowest > 0.0)) throw std::runtime_error("H- bound-free table interpolates below 0");

  SourceWriter source(
      {"H- absorption for hminop.",
       "",
       "Free-free, per neutral hydrogen atom in the ground state and unit",
       "electron pressure, stimulated emission included, in 1e-26 cm4 dyn-1: the",
       "fit of John 1988, A&A 193, 189 (eq. 6, table 3) to the calculation of",
       "Bell & Berrington 1987, J. Phys. B 20, 801, with the coefficients",
       "A2 = 473.2636 (short wavelengths) and C5 = 8624.970 (long wavelengths)",
       "that join the fit's two sets at 0.3645 um; valid for theta 0.5 to 3.6",
       "and wavelengths from 182.3 nm.",
       "",
       "Bound-free (photodetachment), in 1e-18 cm2, at ascending wavelengths",
       "(nm): from 125 to 1630 nm the 63 values of Wishart 1979, MNRAS 187, 59P;",
       "below 125 nm the R-matrix cross-sections of McLaughlin, Stancil,",
       "Sadeghpour & Forrey 2017, J. Phys. B 50, 114001, averaged over the",
       "photon energies nearer to each node than to its neighbours (the",
       "resonances at the H(n = 2) threshold near 113 nm averaged out); 0 at the",
       "threshold 1643.91 nm."},
      cells, "varnel7v/opacity/hminop_table.h");
  // ff is row-major in [theta][wavelength], in the order of the loop above.
  source.array("const double hminus_ff[hminus_ff_thetas][hminus_ff_waves]", ff,
               {hminus_ff_thetas, hminus_ff_waves}, 6, ff_rows);
  source.array("const double hminus_wbf[hminus_bf_points]", wbf_text, {hminus_bf_points}, 6);
  source.array("const double hminus_bf[hminus_bf_points]", bf_text, {hminus_bf_points}, 6);
  source.write(out_dir + "/hminop_table.cpp");
}

}  // namespace opacity_tables
