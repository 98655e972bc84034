#include "varnel7v/eos/level_sums.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varnel7v {

namespace {

// A level (or a group of levels) of weight g at energy e, cm-1.
struct Term {
  double g;
  double e;
};

// Level data, species by species: the fine-structure levels of a split
// ground term above its lowest one (`_ground`), levels 2..K in the order
// of the population record (`_levels`), and the lumped higher levels
// (`_lumped`).
// clang-format off
// H I: ground 2 b1
constexpr Term h1_levels[] = {
    {8, 82259.105}, {18, 97492.302}, {32, 102823.893}, {50, 105291.651},
    {72, 106632.16},
};
// He I: ground b1
constexpr Term he1_levels[] = {
    {3, 159856.069}, {1, 166277.546}, {9, 169087.007}, {3, 171135},
    {3, 183236.892}, {1, 184864.936}, {9, 185564.694}, {15, 186101.654},
    {5, 186105.065}, {3, 186209.471}, {3, 190298.21}, {1, 190940.331},
    {9, 191217.14}, {15, 191444.588}, {5, 191446.559}, {21, 191451.8},
    {7, 191452.08}, {3, 191492.817}, {3, 193347.089}, {1, 193663.627},
    {9, 193800.78}, {15, 193917.245}, {5, 193918.391}, {21, 193921.31},
    {7, 193921.37}, {27, 193922.5}, {9, 193922.5}, {3, 193942.57},
};
// He II: ground 2 b1
constexpr Term he2_levels[] = {
    {8, 329182.321}, {18, 390142.359}, {32, 411477.925}, {50, 421353.135},
    {72, 426717.413},
};
// B I: ground b1 (2 + 4 e(15.25))
constexpr Term b1_ground[] = {
    {4, 15.25},
};
constexpr Term b1_levels[] = {
    {12, 28810}, {2, 40039.65}, {10, 47856.99}, {6, 48613.01}, {10, 54767.74},
    {2, 55010.08},
};
constexpr Term b1_lumped[] = {
    {6, 57786.8}, {10, 59989.0}, {14, 60031.03}, {2, 63561.0},
};
// C I: ground b1 (1 + 3 e(16.42) + 5 e(43.42))
constexpr Term c1_ground[] = {
    {3, 16.42}, {5, 43.42},
};
constexpr Term c1_levels[] = {
    {5, 10192.66}, {1, 21648.02}, {5, 33735.2}, {9, 60373}, {3, 61981.82},
    {15, 64088.85}, {3, 68856.33}, {15, 69722}, {3, 70743.95}, {9, 71374.9},
    {5, 72610.72}, {1, 73975.91}, {9, 75254.93},
};
constexpr Term c1_lumped[] = {
    {108, 80000}, {189, 84000}, {247, 87000}, {231, 88000}, {190, 89000},
    {300, 90000},
};
// C II: ground b1 (2 + 4 e(63.42))
constexpr Term c2_ground[] = {
    {4, 63.42},
};
constexpr Term c2_levels[] = {
    {12, 43035.8}, {10, 74931.11}, {2, 96493.74}, {6, 110652.1},
    {2, 116537.65},
};
constexpr Term c2_lumped[] = {
    {6, 131731.8}, {4, 142027.1}, {10, 145550.13}, {10, 150463.62},
    {2, 157234.07}, {6, 162500}, {42, 168000}, {56, 178000}, {102, 183000},
    {400, 188000},
};
// O I: ground b1 (5 + 3 e(158.265) + e(226.977))
constexpr Term o1_ground[] = {
    {3, 158.265}, {1, 226.977},
};
constexpr Term o1_levels[] = {
    {5, 15867.862}, {1, 33792.583}, {5, 73768.2}, {3, 76794.978},
    {15, 86629.089}, {9, 88630.977}, {5, 95476.728}, {3, 96225.049},
    {25, 97420.748}, {15, 97488.476}, {15, 99094.065}, {9, 99681.051},
};
constexpr Term o1_lumped[] = {
    {15, 101140}, {131, 103000}, {128, 105000}, {600, 107000},
};
// Na I: ground 2 b1
constexpr Term na1_levels[] = {
    {2, 16956.172}, {4, 16973.368}, {2, 25739.991}, {6, 29172.889},
    {4, 29172.839}, {2, 30266.99}, {4, 30272.58},
};
constexpr Term na1_lumped[] = {
    {10, 34548.745}, {14, 34586.96},
};
// Mg I: ground b1
constexpr Term mg1_levels[] = {
    {9, 21890.854}, {3, 35051.264}, {3, 41197.403}, {1, 43503.333},
    {5, 46403.065}, {9, 47847.797}, {15, 47957.034}, {3, 49346.729},
    {3, 51872.526}, {1, 52556.206},
};
constexpr Term mg1_lumped[] = {
    {5, 53134}, {15, 54192}, {28, 54676}, {9, 57853},
};
// Mg II: ground 2 b1
constexpr Term mg2_levels[] = {
    {6, 35730.36}, {2, 69804.95}, {10, 71490.54}, {6, 80639.85}, {2, 92790.51},
};
constexpr Term mg2_lumped[] = {
    {10, 93310.8}, {14, 93799.7}, {6, 97464.32}, {10, 103419.82},
    {14, 103689.89}, {18, 103705.66},
};
// Al I: ground b1 (2 + 4 e(112.061))
constexpr Term al1_ground[] = {
    {4, 112.061},
};
constexpr Term al1_levels[] = {
    {2, 25347.756}, {12, 29097.11}, {10, 32436.241}, {6, 32960.363},
    {2, 37689.413}, {10, 38932.139}, {6, 40275.903}, {14, 41319.377},
};
constexpr Term al1_lumped[] = {
    {10, 42235}, {14, 43831},
};
// Si I: ground b1 (1 + 3 e(77.115) + 5 e(223.157))
constexpr Term si1_ground[] = {
    {3, 77.115}, {5, 223.157},
};
constexpr Term si1_levels[] = {
    {5, 6298.85}, {1, 15394.37}, {5, 33326.053}, {9, 39859.92}, {3, 40991.884},
    {15, 45303.31}, {3, 47284.061}, {5, 47351.554}, {15, 48161.459},
    {9, 49128.131},
};
constexpr Term si1_lumped[] = {
    {76, 53000}, {71, 57000}, {191, 60000}, {240, 62000}, {251, 63000},
    {300, 65000},
};
// Si II: ground b1 (2 + 4 e(287.32))
constexpr Term si2_ground[] = {
    {4, 287.32},
};
constexpr Term si2_levels[] = {
    {12, 43002.27}, {10, 55319.11}, {2, 65500.73}, {2, 76665.61},
    {10, 79348.67},
};
constexpr Term si2_lumped[] = {
    {6, 81231.59}, {6, 83937.08}, {10, 101024.09}, {14, 103556.35},
    {10, 108800}, {42, 115000}, {6, 121000}, {38, 125000}, {34, 132000},
};
// K I: ground 2 b1
constexpr Term k1_levels[] = {
    {2, 12985.17}, {4, 13042.876}, {2, 21026.551}, {6, 21534.68},
    {4, 21536.988}, {2, 24701.382}, {4, 24720.139},
};
constexpr Term k1_lumped[] = {
    {10, 27397.077}, {14, 28127.85},
};

// clang-format on

struct SpeciesSum {
  ExplicitSpeciesInfo info;
  double ground_weight;          // weight of the lowest ground level
  std::span<const Term> ground;  // the rest of a split ground term
  std::span<const Term> levels;  // levels 2..K
  std::span<const Term> lumped;
};

constexpr std::span<const Term> none{};

// In the order of ExplicitSpecies.
// clang-format off
constexpr SpeciesSum species[explicit_species_count] = {
    {{1, 6, true, 2595.9189453125, 0}, 2, none, h1_levels, none},
    {{3, 29, true, 3625.704833984375, 0}, 1, none, he1_levels, none},
    {{4, 6, true, 10387.90625, 0}, 2, none, he2_levels, none},
    {{14, 7, true, 5419.00390625, 2}, 2, b1_ground, b1_levels, b1_lumped},
    {{354, 14, false, 0.0, 0}, 1, c1_ground, c1_levels, c1_lumped},
    {{355, 6, false, 0.0, 0}, 2, c2_ground, c2_levels, c2_lumped},
    {{367, 13, false, 0.0, 0}, 5, o1_ground, o1_levels, o1_lumped},
    {{45, 8, true, 5419.00390625, 2}, 2, none, na1_levels, na1_lumped},
    {{51, 11, true, 5419.00390625, 4}, 1, none, mg1_levels, mg1_lumped},
    {{52, 6, true, 14510.390625, 2}, 2, none, mg2_levels, mg2_lumped},
    {{57, 9, true, 3627.605712890625, 2}, 2, al1_ground, al1_levels,
     al1_lumped},
    {{63, 11, false, 0.0, 0}, 1, si1_ground, si1_levels, si1_lumped},
    {{64, 6, true, 21676.015625, 2}, 2, si2_ground, si2_levels, si2_lumped},
    {{91, 8, true, 3627.59765625, 2}, 2, none, k1_levels, k1_lumped},
};
// clang-format on

constexpr bool consistent() {
  for (const SpeciesSum& s : species) {
    if (static_cast<std::int32_t>(s.levels.size()) != s.info.levels - 1) {
      return false;
    }
  }
  return true;
}
static_assert(consistent(), "levels 2..K of every species");

constexpr std::int32_t last_column() {
  std::int32_t last = 0;
  for (const SpeciesSum& s : species) last = std::max(last, s.info.column);
  return last;
}

// The species of each packed-table column (the first in the order of
// ExplicitSpecies), -1 for none.
constexpr auto species_of_column = [] {
  std::array<std::int8_t, last_column() + 1> by_column{};
  by_column.fill(-1);
  for (int i = explicit_species_count - 1; i >= 0; --i) {
    by_column[species[i].info.column] = static_cast<std::int8_t>(i);
  }
  return by_column;
}();

}  // namespace

const ExplicitSpeciesInfo& explicit_species_info(ExplicitSpecies s) {
  return species[static_cast<int>(s)].info;
}

std::optional<ExplicitSpecies> explicit_species_of_column(std::int32_t column) {
  if (column < 0 || column > last_column()) return std::nullopt;
  const std::int8_t i = species_of_column[column];
  if (i < 0) return std::nullopt;
  return static_cast<ExplicitSpecies>(i);
}

double explicit_level_sum(ExplicitSpecies s, double hckt, LevelCoefficients b) {
  const SpeciesSum& sum = species[static_cast<int>(s)];
  double ground = sum.ground_weight;
  for (const Term& t : sum.ground) ground += t.g * std::exp(-t.e * hckt);
  double u = b(1) * ground;
  int i = 2;
  for (const Term& t : sum.levels) u += t.g * b(i++) * std::exp(-t.e * hckt);
  for (const Term& t : sum.lumped) u += t.g * std::exp(-t.e * hckt);
  return u;
}

}  // namespace varnel7v
