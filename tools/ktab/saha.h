// Ionization balance and electron density of the gas at given temperature
// and gas pressure (ideal gas of nuclei and free electrons, no molecules).
#pragma once

#include <string>
#include <vector>

#include "levels.h"

namespace ktab_gen {

// One electron donor: its number fraction and the level lists of its lower
// stages; the stage above the last list counts only by its ground weight.
struct Donor {
  int z = 0;
  double fraction = 0.0;
  std::vector<Stage> stages;  // stages 1..n with levels
};

// The ten donors H, He, C, Na, Mg, Al, Si, K, Ca, Fe: H I, He I-II and
// stages I-III of the metals with level lists, so H reaches H II, He He III
// and the metals their fourth stage.
std::vector<Donor> load_donors(const std::string& data_dir);

// Number densities (cm^-3) of the gas at one (T, P).
struct Gas {
  double temperature = 0.0;
  double electrons = 0.0;
  double nuclei = 0.0;  // all nuclei, free or bound
  double density = 0.0; // g cm^-3
  // Per donor, per stage (0 = neutral): number density and the partition
  // function used for it.
  std::vector<std::vector<double>> stage_density;
  std::vector<std::vector<double>> stage_partition;
  // Ions of charge z = 1, 2, 3 of all donors at [z], for the free-free
  // opacity ([0] unused).
  double ions_by_charge[4] = {0.0, 0.0, 0.0, 0.0};
};

// Saha ionization balance with level-sum partition functions.  The series
// limits are lowered by the Debye-Hueckel term z e^2 / lambda_D for the ion
// of charge z formed, with lambda_D^2 = kT / (8 pi e^2 n_e) (ions counted as
// singly charged in the screening); the same lowering cuts the level sums.
// Valid where the gas is ideal and weakly coupled: over the whole table
// (n_e up to 4e16 cm^-3) the lowering stays below 0.04 eV per unit charge.
class IonizationBalance {
 public:
  IonizationBalance(const std::vector<Donor>& donors, double temperature);

  // Solves P = (N + n_e) k T with n_e = N sum_d x_d (electrons per nucleus
  // of donor d) for n_e by bisection in ln n_e; the mass density is
  // N x mean mass per nucleus (all elements).
  Gas solve(double pressure) const;

 private:
  // Fills the stage fractions of donor d for an electron density; returns
  // the electrons per nucleus.
  double electrons_per_nucleus(std::size_t d, double ne,
                               std::vector<double>* fraction,
                               std::vector<double>* partition) const;

  const std::vector<Donor>* donors_;
  double temperature_;
  std::vector<std::vector<LevelSum>> sums_;
};

}  // namespace ktab_gen
