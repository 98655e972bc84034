// Thermally averaged non-relativistic free-free Gaunt factor <g_ff>(gamma^2, u)
// of van Hoof et al. 2014, MNRAS 444, 420, read from their published table
// (data copyright (c) 2014 Peter A.M. van Hoof, zlib-style licence).
#pragma once

#include <string>
#include <vector>

namespace opacity_physics {

class FreeFreeGaunt {
 public:
  // Reads <data_dir>/opacity/gaunt_ff_vanhoof2014/gauntff_vanhoof2014_nr.dat:
  // 146 rows (log10 u = -16 .. 13) of 81 values (log10 gamma^2 = -6 .. 10),
  // steps of 0.2 dex.
  explicit FreeFreeGaunt(const std::string& data_dir);

  // <g_ff> at gamma^2 = z^2 Ry / kT and u = h nu / kT, bilinear in the
  // logarithms (the table is smooth on its 0.2 dex grid; interpolation error
  // well below 1 %), held at the edge values outside the table.
  double operator()(double gamma2, double u) const;

  // <g_ff> at log10 gamma^2 and log10 u inside the table, by 4 x 4-point
  // Lagrange interpolation in the logarithms (exact at the table's points;
  // error of order 1e-5 between them, about the table's own accuracy).
  double cubic(double log_gamma2, double log_u) const;

 private:
  std::vector<double> g_;  // g_[iu * 81 + igamma]
};

}  // namespace opacity_physics
