// The HOT group: free-free absorption of the ions of charge 1 to 5 of C, N,
// O, Ne, Mg, Si, S and Fe, and bound-free absorption from the 60 edges of
// hot_edges.h, in thermal equilibrium, summed into ops.ahot.
//
// Free-free (Kramers, with the thermally averaged Gaunt factor of each
// charge, coulff): per unit volume
//   kappa = 3.6919e8 / nu^3  ne / sqrt(T)  sum_z g_z(T, nu) z^2 N_z
// cm-1 before stimulated emission, N_z the number density of the ions of
// charge z (3.6919e8 ~ (4 e^6 / 3 m h c) sqrt(2 pi / 3 k m)).  Edges: each
// edge at or below the frequency adds sigma(nu) g exp(-E/kT) n/U of its
// stage at every depth where sigma g n/U exceeds 1 % of the absorption
// already summed there (free-free and the earlier edges, in the table's
// order); weaker edges are skipped at that depth.  The result is multiplied
// by 1 - exp(-h nu/kT) and divided by the density.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/opacity/hot_edges.h"
#include "varnel7v/records/arrays.h"

namespace varnel7v {

inline constexpr int hot_stages = 21;   // C I-IV, N I-V, O I-VI, Ne I-VI
inline constexpr int hot_charges = 5;   // free-free of charges 1..5

// Kept by hotop for the temperature structure itemp1 (empty until the first
// call): n/U of the 21 stages, column id - 1 of the edge table; per charge
// z, sum over the eight elements of z^2 times the number density of their
// ions of charge z; the work columns of one element's six stages; and the
// Boltzmann factor exp(-E/kT) of every edge's lower term per depth.
struct HotopCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  std::array<depth_array, hot_stages> xnfp{};
  std::array<depth_array, hot_charges> xnfsumqq{};
  std::array<depth_array, 6> xnf{};
  std::array<depth_array, hot_num> boltzmann{};
};

inline HotopCache hotop_cache;

// The free-free absorption per unit volume at one depth, before stimulated
// emission: gaunt[z - 1] the Gaunt factor and charge_sums[z - 1] the sum of
// z^2 N_z of charge z, frequency nu (Hz), electron density xne (cm-3) and
// temperature t (K).
double hot_free_free(std::span<const double, hot_charges> gaunt,
                     std::span<const double, hot_charges> charge_sums,
                     double nu, double xne, double t);

// Adds the edges `rows` (each laid out as a row of hot_edges.h, in the
// order given) at frequency nu to `ahot` at depths 0..nrhox-1, each edge
// against the running total there; xnfp[id - 1] holds n/U of the stage an
// edge names, boltzmann[i] the factor exp(-E/kT) of row i per depth.
void hot_add_edges(std::span<const std::array<double, 7>> rows, double nu,
                   std::span<const depth_array, hot_stages> xnfp,
                   std::span<const depth_array> boltzmann, int nrhox,
                   depth_array& ahot);

// The routine: fills ops.ahot at depths 1..nrhox for the current frequency.
void hotop();

}  // namespace varnel7v
