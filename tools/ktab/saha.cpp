/*
 * Loads the electron donors and solves their Saha balance. IonizationBalance builds one level sum
 * per stage at its temperature. For a trial electron density, electrons_per_nucleus gives one
 * donor's stage fractions, with series limits lowered by the Debye term. solve bisects in ln n_e
 * until the electrons match the pressure, then reruns electrons_per_nucleus to fill the Gas.
 * IonizationBalance keeps a pointer to the donors vector, so that vector must outlive it.
 */
#include "saha.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "constants.h"
#include "elements.h"

namespace ktab_gen {

std::vector<Donor> load_donors(const std::string& data_dir) {
  const int donor_z[] = {1, 2, 6, 11, 12, 13, 14, 19, 20, 26};
  std::vector<Donor> donors;
  for (int z : donor_z) {
    Donor d;
    d.z = z;
    d.fraction = number_fraction(z);
    // Stages with level lists: 1 for H, 2 for He and 3 for every metal here, each reached one
    // stage higher through the top stage's weight.
    const int stages = std::min(z, 3);
    for (int s = 1; s <= stages; ++s)
      d.stages.push_back(read_stage(data_dir, element(z).symbol, s));
    // Ca IV has no level list: its ground level is 3p5 2P3/2 (g = 4), like
    // that of the isoelectronic K III.
    if (z == 20 && d.stages.back().parent_weight == 0.0)
      d.stages.back().parent_weight = 4.0;
    // When the lists stop below the bare nucleus, the top stage's partition function is the last
    // stage's parent_weight, so it must be positive.
    if (static_cast<int>(d.stages.size()) < z && d.stages.back().parent_weight <= 0.0)
      throw std::runtime_error(std::string("no ground weight above the last stage of ") +
                               element(z).symbol);
    donors.push_back(std::move(d));
  }
  return donors;
}

IonizationBalance::IonizationBalance(const std::vector<Donor>& donors,
                                     double temperature)
    : donors_(&donors), temperature_(temperature) {
  for (const Donor& d : donors) {
    std::vector<LevelSum> sums;
    for (const Stage& s : d.stages) sums.emplace_back(s, temperature);
    sums_.push_back(std::move(sums));
  }
}

double IonizationBalance::electrons_per_nucleus(
    std::size_t d, double ne, std::vector<double>* fraction,
    std::vector<double>* partition) const {
  const Donor& donor = (*donors_)[d];
  const double kt = k_boltzmann * temperature_;
  // Debye length with ions taken as singly charged: n_e + sum z^2 n_i = 2 n_e.
  const double debye = std::sqrt(kt / (8.0 * pi * e_charge * e_charge * ne));
  const double lowering_cm = e_charge * e_charge / debye / erg_per_cm;
  // 2 (2 pi m k T / h^2)^(3/2): free-electron phase space with spin weight.
  const double phase = 2.0 * std::pow(2.0 * pi * m_electron * kt /
                                          (h_planck * h_planck), 1.5);
  const std::size_t n = donor.stages.size();
  std::vector<double> u(n + 1), log_pop(n + 1, 0.0);
  for (std::size_t s = 0; s < n; ++s) {
    // Forming the ion of charge s + 1 lowers the limit by (s + 1) e^2 / lambda_D. The lowered
    // limit also cuts the level sum of stage s.
    const double limit = donor.stages[s].ionization_cm -
                         static_cast<double>(s + 1) * lowering_cm;
    u[s] = sums_[d][s].below(limit);
  }
  // The top stage: a bare nucleus has weight 1, an ion its ground weight.
  u[n] = static_cast<int>(n) == donor.z ? 1.0 : donor.stages[n - 1].parent_weight;
  for (std::size_t s = 0; s < n; ++s) {
    const double chi = (donor.stages[s].ionization_cm -
                        static_cast<double>(s + 1) * lowering_cm) * erg_per_cm;
    // The chain starts at log_pop[0] = 0, so all populations are relative to the neutral stage
    // until normalized below.
    log_pop[s + 1] = log_pop[s] + std::log(phase * u[s + 1] / (u[s] * ne)) -
                     chi / kt;
  }
  // Subtracting the largest log before exp keeps a dominant stage many e-folds above the others
  // from overflowing, and keeps the sum from underflowing.
  const double top = *std::max_element(log_pop.begin(), log_pop.end());
  double norm = 0.0;
  for (double& l : log_pop) norm += std::exp(l - top);
  double electrons = 0.0;
  for (std::size_t s = 0; s <= n; ++s) {
    const double f = std::exp(log_pop[s] - top) / norm;
    electrons += static_cast<double>(s) * f;
    if (fraction) (*fraction)[s] = f;
  }
  if (partition) *partition = u;
  return electrons;
}

Gas IonizationBalance::solve(double pressure) const {
  const double ntot = pressure / (k_boltzmann * temperature_);
  const auto excess = [&](double ne) {
    double per_nucleus = 0.0;
    for (std::size_t d = 0; d < donors_->size(); ++d)
      per_nucleus += (*donors_)[d].fraction *
                     electrons_per_nucleus(d, ne, nullptr, nullptr);
    // ntot - ne is the nuclei count N, so excess is the electrons released minus n_e. It is
    // positive while n_e is still too small, which moves lo up.
    return (ntot - ne) * per_nucleus - ne;
  };
  // The bracket runs from 1e-30 N to N, about 69 in ln. Halving it to 1e-14 takes about 53 steps.
  double lo = std::log(ntot * 1e-30), hi = std::log(ntot);
  while (hi - lo > 1e-14) {
    const double mid = 0.5 * (lo + hi);
    (excess(std::exp(mid)) > 0.0 ? lo : hi) = mid;
  }
  Gas gas;
  gas.temperature = temperature_;
  gas.electrons = std::exp(0.5 * (lo + hi));
  gas.nuclei = ntot - gas.electrons;
  gas.density = gas.nuclei * mean_mass_per_nucleus() * amu;
  for (std::size_t d = 0; d < donors_->size(); ++d) {
    const std::size_t n = (*donors_)[d].stages.size();
    std::vector<double> fraction(n + 1), partition(n + 1);
    electrons_per_nucleus(d, gas.electrons, &fraction, &partition);
    const double nuclei = gas.nuclei * (*donors_)[d].fraction;
    for (std::size_t s = 0; s <= n; ++s) {
      fraction[s] *= nuclei;
      // Stage s holds charge s. The donors reach at most stage index 3, so every ion of charge 1
      // to 3 is counted.
      if (s >= 1 && s <= 3) gas.ions_by_charge[s] += fraction[s];
    }
    gas.stage_density.push_back(std::move(fraction));
    gas.stage_partition.push_back(std::move(partition));
  }
  return gas;
}

}  // namespace ktab_gen
