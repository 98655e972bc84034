// The elements H to Es: symbols, the ionization potentials that the
// ionization balance uses, and the stage layout of its packed
// partition-function table.
#pragma once

#include <string>

namespace partition_tables {

inline constexpr int element_count = 99;

// Element symbol of atomic number z (1..99), e.g. "Fe".
const std::string& symbol(int z);

// Roman numeral of a stage (1 = neutral), e.g. "IV"; stages 1..30.
std::string roman(int stage);

// Spectroscopic name, e.g. "Fe II".
std::string species_name(int z, int stage);

// Number of stages of element z in the ionization balance (H 2, He 3, C 6,
// N 7, O 8, Ca..Ni 10, Cu..Es 3, ...).
int stage_count(int z);

// Ionization potential of stage `stage` of element z in cm^-1, as the
// ionization balance takes it: the table value, or the stage below's where
// the table holds 0 (the bare nucleus of H, He, Li).  Stages
// 1..stage_count(z).
double ionization_cm(int z, int stage);

// The packed table: 374 columns, one per element stage.
inline constexpr int packed_columns = 374;

struct Column {
  int z = 0;
  int stage = 0;
  bool read = true;  // false for the columns the balance never reads
};

// Element and stage of packed column `column` (1..374).  Every element
// Z <= 28 has a run of columns from locz(Z) (C, N and O a second, longer
// run at 354..374, which the balance reads instead; Ca..Ni take their
// partition functions elsewhere); Z >= 29 has three stages from 3 Z + 54.
Column packed_column(int column);

// First packed column of element z as the balance reads it.
int first_packed_column(int z);

}  // namespace partition_tables
