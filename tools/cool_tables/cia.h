// Collision-induced absorption of H2-H2 and H2-He pairs.
//
// H2-H2: Borysow, Jorgensen & Fu 2001, JQSRT 68, 235 (A. Borysow's file
// CIA.H2H2.Yi), 1000 to 7000 K by 1000 K, 20 to 20000 cm-1 by 20 cm-1.
// H2-He: Jorgensen, Hammer, Borysow & Falkesgaard 2000, A&A 361, 283
// (A. Borysow's file ciah2he_dh_quantmech), 1000 to 7000 K by 1000 K, 25 to
// 20088 cm-1 on an irregular grid.  Both are quantum line-shape
// computations on ab initio induced dipoles and potentials, valid over their
// whole grids.  Units of the files: absorption coefficient in cm-1 amagat-2
// (not log10), first column the wavenumber in cm-1, then one column per
// temperature.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cool_gen {

inline constexpr int cia_temperatures = 7;  // 1000..7000 K

// The Loschmidt number (cm-3, 273.15 K and 1 atm; CODATA 2018): one amagat.
inline constexpr double loschmidt = 2.6867811e19;

class CollisionInducedAbsorption {
 public:
  // Reads one of the files of opacity/h2_cia/ (file name within it).
  CollisionInducedAbsorption(const std::string& data_dir, const std::string& file);

  // log10 of the absorption coefficient per unit product of the pair
  // densities (cm^5), log10(alpha / loschmidt^2), at temperature node it
  // (0-based, 1000 (it + 1) K) and wavenumber nu (cm-1): linear
  // interpolation in log10 alpha between the two file points that bracket
  // nu.  Throws outside the file's wavenumbers.
  double log10_cm5(int it, double nu) const;

  // The first and last wavenumbers of the file (cm-1).
  double first_wavenumber() const { return nu_.front(); }
  double last_wavenumber() const { return nu_.back(); }

 private:
  std::vector<double> nu_;
  std::array<std::vector<double>, cia_temperatures> log_alpha_;
};

}  // namespace cool_gen
