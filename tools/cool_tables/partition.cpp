/*
 * Picks the temperature header row and the named molecule's row out of one partition-function
 * table and stores both as natural logs. operator() then evaluates Q(T) by four-point Lagrange
 * interpolation in ln T over those nodes.
 */
#include "partition.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "text_table.h"

namespace cool_gen {

MolecularPartition::MolecularPartition(const std::string& data_dir, const std::string& molecule) {
  const std::string path = data_dir +
                           "/opacity/ch_oh_partition/"
                           "barklem_collet2016_table6_molecular_partition_functions.dat";
  std::vector<double> t, q;
  for (const std::string& line : read_lines(path)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name == "T") {
      std::string unit;
      fields >> unit;  // "[K]"
      std::string rest;
      std::getline(fields, rest);
      t = numeric_fields(rest);
    } else if (name == molecule) {
      std::string rest;
      std::getline(fields, rest);
      q = numeric_fields(rest);
    }
  }
  // The four-point stencil needs at least four nodes. A later row with the same name replaces an
  // earlier one.
  if (t.size() < 4 || q.size() != t.size())
    throw std::runtime_error("no partition function of " + molecule + " in " + path);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!(t[i] > 0.0) || !(q[i] > 0.0) || (i > 0 && !(t[i] > t[i - 1])))
      throw std::runtime_error("bad partition-function node in " + path);
    log_t_.push_back(std::log(t[i]));
    log_q_.push_back(std::log(q[i]));
  }
}

double MolecularPartition::operator()(double t) const {
  const double x = std::log(t);
  const std::size_t n = log_t_.size();
  // First node of the four: the node below the bracketing pair.
  std::size_t hi = 1;
  while (hi < n - 1 && log_t_[hi] < x) ++hi;
  std::size_t first = hi >= 2 ? hi - 2 : 0;
  // Example with 10 nodes: hi 1 gives first 0, and hi 9 gives first 7, which is pulled back to 6
  // so that nodes 6 to 9 are used.
  if (first + 4 > n) first = n - 4;
  double sum = 0.0;
  for (std::size_t i = first; i < first + 4; ++i) {
    double w = 1.0;
    for (std::size_t k = first; k < first + 4; ++k)
      if (k != i) w *= (x - log_t_[k]) / (log_t_[i] - log_t_[k]);
    sum += w * log_q_[i];
  }
  return std::exp(sum);
}

}  // namespace cool_gen
