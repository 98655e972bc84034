#include "varnel7v/opacity/hop.h"

#include <algorithm>
#include <cmath>

#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/free_free_gaunt.h"
#include "varnel7v/opacity/hydrogenic.h"
#include "varnel7v/opacity/level_sum.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace varnel7v {
namespace {

struct Level {
  int n;
  double threshold;   // cm-1, the edge seen from the level
  double excitation;  // cm-1 above level 1
  double g;           // statistical weight 2 n^2
};

// In the order of the sum: increasing threshold.
constexpr Level levels[15] = {
    {15, 487.456, 109191.313, 450.0},  {14, 559.579, 109119.188, 392.0},
    {13, 648.98, 109029.789, 338.0},   {12, 761.649, 108917.117, 288.0},
    {11, 906.426, 108772.336, 242.0},  {10, 1096.776, 108581.992, 200.0},
    {9, 1354.044, 108324.719, 162.0},  {8, 1713.713, 107965.051, 128.0},
    {7, 2238.32, 107440.444, 98.0},    {6, 3046.604, 106632.16, 72.0},
    {5, 4387.113, 105291.651, 50.0},   {4, 6854.871, 102823.893, 32.0},
    {3, 12186.462, 97492.302, 18.0},   {2, 27419.659, 82259.105, 8.0},
    {1, 109678.764, 0.0, 2.0}};

constexpr double ionization = 109678.764;  // cm-1
constexpr double lowest_edge = 109250.336;  // cm-1, level 16's edge seen from 1
constexpr double continuum_rydberg = 109677.576;  // cm-1
constexpr int departure_levels = 6;  // levels with their own departure coefficient

void fill_cache(int nrhox) {
  HopCache& c = hop_cache;
  for (int j = 0; j < nrhox; ++j) {
    const double hckt = temp.hckt[j];
    for (const Level& level : levels)
      if (level.n > 1) c.boltzmann[level.n - 1][j] = std::exp(-level.excitation * hckt);
    c.edge[j] = std::exp(-ionization * hckt);
    c.rydberg_hckt[j] = continuum_rydberg * hckt;
    c.free_free[j] = constants::free_free_constant / std::sqrt(temp.t[j]);
  }
  c.model.fill(nrhox);
}

}  // namespace

void hop() {
  const int nrhox = detail::depth_count();
  HopCache& c = hop_cache;
  if (c.model.stale(nrhox)) fill_cache(nrhox);

  const double nu = freq.freq;
  const double freq3 = constants::kramers_constant / nu / nu / nu;
  const double top = -std::max(lowest_edge, ionization - freq.waveno);
  detail::LevelSum sum = detail::level_sum(nrhox);
  // The levels above 15 as a continuum.
  detail::start_level_sum(sum, freq3, c.rydberg_hckt.data(), top, temp.hckt.data(),
                          c.edge.data(), nullptr);
  // Levels 15 down to 1 while the frequency reaches their edges (a NaN
  // passes); cross-sections are functions of the frequency alone.
  detail::LevelTerm terms[15];
  int count = 0;
  for (const Level& level : levels) {
    if (freq.waveno < level.threshold) break;
    const double x = xkarsas(nu, 1.0, level.n, level.n);
    detail::LevelTerm& t = terms[count++];
    if (level.n == 1) {
      t = {x + x, nullptr, bhyd.bhyd[0].data()};
    } else {
      t = {x * level.g, c.boltzmann[level.n - 1].data(),
           level.n <= departure_levels ? bhyd.bhyd[level.n - 1].data() : nullptr};
    }
  }
  detail::add_levels(sum, terms, count);
  // The free-free absorption of protons.
  const detail::FreeFreeTerm protons = detail::free_free_term(
      c.free_free.data(), 1, bhyd.xnfph[1].data(), bhyd.xnfph[0].data(), nrhox);
  detail::finish_level_sum(sum, protons, bhyd.ahyd.data(), bhyd.shyd.data(), false);
}

}  // namespace varnel7v
