// Partition functions of CH and OH: Barklem & Collet 2016, A&A 588, A96,
// table 6 (molecular partition functions on 42 temperatures from 1e-5 to
// 10000 K, computed from the molecular constants of Huber & Herzberg 1979
// with later ground-state data; nuclear spin divided out, which for the
// heteronuclear CH and OH is the usual astrophysical Q).  Valid from 1000 to
// 9000 K as used here, where the native nodes lie at 1000, 1500, 2000, 3000,
// ..., 10000 K.
#pragma once

#include <string>
#include <vector>

namespace cool_gen {

class MolecularPartition {
 public:
  // Reads the row of `molecule` (e.g. "CH") of
  // opacity/ch_oh_partition/barklem_collet2016_table6_molecular_partition_functions.dat.
  MolecularPartition(const std::string& data_dir, const std::string& molecule);

  // Q(T) by 4-point Lagrange interpolation in (ln T, ln Q) over the native
  // nodes around T (the two nodes that bracket T and one more on each side,
  // shifted inward at the ends of the table); reproduces the nodes exactly.
  double operator()(double t) const;

 private:
  std::vector<double> log_t_, log_q_;
};

}  // namespace cool_gen
