/*
 * Reads a collision-induced absorption table with one wavenumber column and seven temperature
 * columns into strictly increasing wavenumbers and per-temperature log10 coefficients. log10_cm5
 * then interpolates those logs linearly in wavenumber and converts cm-1 amagat-2 to cm^5 by
 * subtracting 2 log10 of the Loschmidt number.
 */
#include "cia.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "text_table.h"

namespace cool_gen {

CollisionInducedAbsorption::CollisionInducedAbsorption(const std::string& data_dir,
                                                       const std::string& file) {
  const std::string path = data_dir + "/opacity/h2_cia/" + file;
  for (const std::vector<double>& row : numeric_rows(path, 1 + cia_temperatures)) {
    // The negated comparisons also reject NaN, which strtod can parse from a data field.
    if (!nu_.empty() && !(row[0] > nu_.back()))
      throw std::runtime_error("wavenumbers not increasing in " + path);
    nu_.push_back(row[0]);
    for (int it = 0; it < cia_temperatures; ++it) {
      if (!(row[1 + it] > 0.0)) throw std::runtime_error("non-positive coefficient in " + path);
      log_alpha_[it].push_back(std::log10(row[1 + it]));
    }
  }
  if (nu_.size() < 2) throw std::runtime_error("too few points in " + path);
}

double CollisionInducedAbsorption::log10_cm5(int it, double nu) const {
  if (!(nu >= nu_.front() && nu <= nu_.back()))
    throw std::runtime_error("wavenumber outside the collision-induced data");
  const std::size_t hi =
      std::max<std::size_t>(1, std::lower_bound(nu_.begin(), nu_.end(), nu) - nu_.begin());
  const std::size_t lo = hi - 1;
  const double f = (nu - nu_[lo]) / (nu_[hi] - nu_[lo]);
  const std::vector<double>& a = log_alpha_[it];
  return a[lo] + f * (a[hi] - a[lo]) - 2.0 * std::log10(loschmidt);
}

}  // namespace cool_gen
