#include "varnel7v/opacity/hotop.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/eos/pops.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/hot_edges.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {

double hot_free_free(std::span<const double, hot_charges> gaunt,
                     std::span<const double, hot_charges> charge_sums,
                     double nu, double xne, double t) {
  double free = 0.0;
  for (int iz = 0; iz < hot_charges; ++iz) free += gaunt[iz] * charge_sums[iz];
  return free * 3.6919e8 / common::ipow(nu, 3) * xne / std::sqrt(t);
}

void hot_add_edges(std::span<const std::array<double, 7>> rows, double nu,
                   std::span<const depth_array, hot_stages> xnfp,
                   std::span<const depth_array> boltzmann, int nrhox,
                   depth_array& ahot) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::array<double, 7>& row = rows[i];
    if (!(nu >= row[hot_freq0])) continue;
    const double r = row[hot_freq0] / nu;
    const int k = static_cast<int>(row[hot_twice_power]);
    const double alpha = row[hot_alpha];
    const double xsect =
        row[hot_xsect] * (alpha + r - alpha * r) * std::sqrt(common::ipow(r, k));
    const depth_array& n = xnfp[static_cast<int>(row[hot_id]) - 1];
    const depth_array& b = boltzmann[i];
    const double g = row[hot_g];
    for (int j = 0; j < nrhox; ++j) {
      const double xx = xsect * n[j] * g;
      if (xx > ahot[j] / 100.0) ahot[j] += xx * b[j];
    }
  }
}

namespace {

// The elements of the free-free part (C, N, O, Ne, Mg, Si, S, Fe), each
// asked for its stages 1..6.
constexpr double code8[8] = {6.05, 7.05, 8.05, 10.05, 12.05, 14.05, 16.05, 26.05};

// n/U of C I-IV, N I-V, O I-VI and Ne I-VI into their columns of xnfp, the
// charge sums of the free-free part and the edges' Boltzmann factors, for
// the current temperature structure.  Each request writes into a view of
// exactly its columns.
void refresh_populations(HotopCache& c) {
  pops(6.03, 11, std::span<depth_array>(&c.xnfp[0], 4));
  pops(7.04, 11, std::span<depth_array>(&c.xnfp[4], 5));
  pops(8.05, 11, std::span<depth_array>(&c.xnfp[9], 6));
  pops(10.05, 11, std::span<depth_array>(&c.xnfp[15], 6));
  const int nrhox = detail::depth_count();
  for (depth_array& sum : c.xnfsumqq) sum.fill(0.0);
  for (double code : code8) {
    pops(code, 12, std::span<depth_array>(c.xnf));
    for (int iz = 1; iz <= hot_charges; ++iz)
      for (int j = 0; j < nrhox; ++j)
        c.xnfsumqq[iz - 1][j] += static_cast<double>(iz * iz) * c.xnf[iz][j];
  }
  for (int i = 0; i < hot_num; ++i)
    for (int j = 0; j < nrhox; ++j)
      c.boltzmann[i][j] = std::exp(-hot_edges[i][hot_energy] / temp.tkev[j]);
}

}  // namespace

void hotop() {
  HotopCache& c = hotop_cache;
  if (!c.filled || c.itemp1 != temp.itemp) {
    c.itemp1 = temp.itemp;
    c.filled = true;
    refresh_populations(c);
  }
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    std::array<double, hot_charges> gaunt, sums;
    for (int iz = 1; iz <= hot_charges; ++iz) {
      gaunt[iz - 1] = coulff(j + 1, iz);
      sums[iz - 1] = c.xnfsumqq[iz - 1][j];
    }
    ops.ahot[j] = hot_free_free(gaunt, sums, freq.freq, state.xne[j], temp.t[j]);
  }
  hot_add_edges(hot_edges, freq.freq, c.xnfp, c.boltzmann, nrhox, ops.ahot);
  for (int j = 0; j < nrhox; ++j) ops.ahot[j] = ops.ahot[j] * freq.stim[j] / state.rho[j];
}

}  // namespace varnel7v
