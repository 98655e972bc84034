#include "varnel7v/opacity/fe1op.h"

#include <cmath>

#include "common/powers.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

struct Edge {
  double wno;  // edge wavenumber, cm-1
  double e;    // excitation energy of the lower level, cm-1
  double g;    // its statistical weight
};

constexpr std::array<Edge, fe1_edges> edges{{
    {63500, 500, 25},   {58500, 7500, 35},  {53500, 12500, 21}, {59500, 17500, 15},
    {45000, 19000, 9},  {44500, 19500, 35}, {44500, 19500, 33}, {43000, 21000, 21},
    {58000, 22000, 27}, {41000, 23000, 49}, {54000, 23000, 9},  {40000, 24000, 21},
    {40000, 24000, 27}, {57500, 24500, 9},  {55500, 24500, 9},  {38000, 26000, 25},
    {57500, 26500, 33}, {57500, 26500, 15}, {37000, 27000, 35}, {54500, 27500, 3},
    {53500, 28500, 5},  {55000, 29000, 11}, {34500, 29500, 15}, {34500, 29500, 13},
    {34500, 29500, 15}, {34000, 30000, 9},  {32500, 31500, 21}, {32500, 31500, 15},
    {32500, 33500, 21}, {32500, 33500, 25}, {32000, 34000, 35}, {29500, 34500, 9},
    {29500, 34500, 5},  {31000, 35000, 45}, {30500, 35500, 27}, {29000, 37000, 21},
    {27000, 37000, 15}, {54000, 37000, 21}, {27500, 38500, 15}, {24000, 40000, 25},
    {47000, 40000, 21}, {23000, 41000, 35}, {44000, 41000, 5},  {42000, 43000, 15},
    {42000, 43000, 45}, {21000, 43000, 35}, {42000, 43000, 55}, {42000, 44000, 25},
}};

// The lowest edge.
constexpr double first_edge = 21000.0;

}  // namespace

std::array<double, fe1_edges> fe1_cross_sections(double waveno) {
  std::array<double, fe1_edges> x{};
  for (int i = 0; i < fe1_edges; ++i) {
    const double wno = edges[i].wno;
    // Example: an edge at 21000 cm-1 seen at 24000 cm-1 gives 0 inside the power, so the 3e-18
    // peak; at the edge itself (3000 / 21000 / 0.1)^4 = 4.165, so x = 3e-18 / 5.165 = 5.81e-19.
    if (wno <= waveno) x[i] = 3e-18 / (1.0 + common::ipow((wno + 3000.0 - waveno) / wno / 0.1, 4));
  }
  return x;
}

void fe1op() {
  const int n = detail::depth_count();
  depth_array departure;  // Fe I ground level, taken from Si I
  // Clearing afe1 first leaves 0 at every depth when the early return below is taken.
  for (int j = 0; j < n; ++j) {
    departure[j] = bsi.bsi1[0][j];
    bfe.afe1[j] = 0.0;
  }
  // Below the lowest edge the routine stops before the cache and sfe1 are touched, so sfe1 keeps
  // whatever value it held.
  if (freq.waveno < first_edge) return;
  Fe1opCache& kept = fe1op_cache;
  // The Boltzmann factors depend only on temp.hckt, so they are rebuilt only when itemp or the
  // depth count differs from the filled key.
  if (kept.model.stale(n)) {
    for (int i = 0; i < fe1_edges; ++i)
      for (int j = 0; j < n; ++j) kept.boltzmann[i][j] = std::exp(-edges[i].e * temp.hckt[j]);
    kept.model.fill(n);
  }
  const std::array<double, fe1_edges> x = fe1_cross_sections(freq.waveno);
  for (int i = 0; i < fe1_edges; ++i) {
    // The same test as in fe1_cross_sections; it skips edges above the wavenumber, whose x is 0
    // anyway.
    if (!(edges[i].wno <= freq.waveno)) continue;
    for (int j = 0; j < n; ++j) bfe.afe1[j] += x[i] * edges[i].g * kept.boltzmann[i][j];
  }
  for (int j = 0; j < n; ++j) {
    bfe.afe1[j] = bfe.afe1[j] * freq.stim[j] * bfe.xnfpfe[0][j] / state.rho[j];
    // With departure 1 this reduces to bnu stim / stim = bnu, the Planck function.
    bfe.sfe1[j] = freq.bnu[j] * freq.stim[j] / (departure[j] - freq.ehvkt[j]);
  }
}

}  // namespace varnel7v
