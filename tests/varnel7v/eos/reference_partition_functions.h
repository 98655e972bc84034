// Independent partition functions for the table tests: Barklem & Collet
// (2016, A&A 588, A96; atomic table as corrected in November 2022), level
// sums over the NIST ASD for H..U stages I-III, read from the shared data
// folder ($SHARED_DATA, else ../shared/data beside the source tree).
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

class ReferencePartitionFunctions {
 public:
  ReferencePartitionFunctions() {
    const char* env = std::getenv("SHARED_DATA");
    const std::string dir = env ? env : SOURCE_DIR "/../shared/data";
    std::ifstream in(dir + "/atomic-levels/sources/table8_vNov2022.dat");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name;
      if (!(fields >> name)) continue;
      if (name == "T") fields >> name;  // the temperature row, "T [K]"
      std::vector<double> values;
      for (double v; fields >> v;) values.push_back(v);
      if (name == "[K]") {
        ln_t_.clear();
        for (double t : values) ln_t_.push_back(std::log(t));
      } else if (!ln_t_.empty() && values.size() == ln_t_.size()) {
        for (char& c : name)
          if (c == '_') c = ' ';
        for (double& v : values) v = std::log(v);
        ln_u_[name] = values;
      }
    }
  }

  bool available() const { return !ln_u_.empty(); }

  // U of a species ("Fe II") at temperature t (K, between the table's second
  // and last but one temperature), cubic in ln T through the four tabulated
  // temperatures around t for ln U; NaN when the species is not tabulated.
  double at(const std::string& species, double t) const {
    const auto row = ln_u_.find(species);
    if (row == ln_u_.end()) return std::nan("");
    const double x = std::log(t);
    std::size_t i = 1;
    while (i + 3 < ln_t_.size() && ln_t_[i + 1] < x) ++i;
    double ln_u = 0.0;
    for (std::size_t a = i - 1; a <= i + 2; ++a) {
      double w = 1.0;
      for (std::size_t b = i - 1; b <= i + 2; ++b)
        if (b != a) w *= (x - ln_t_[b]) / (ln_t_[a] - ln_t_[b]);
      ln_u += w * row->second[a];
    }
    return std::exp(ln_u);
  }

  // Species whose published sums used longer level lists than the data
  // folder holds (its VERIFY notes): not comparable.
  static bool excluded(const std::string& species) {
    static const char* const list[] = {
        "Ce I",   "Nd I", "Pr I",  "Pm II",  "Sm I",  "Sm III", "Eu I",
        "Gd III", "Tb I", "Tb II", "Tb III", "Dy I",  "Dy II",  "Ho III",
        "Er III", "Ta I", "Ta II", "Os I",   "Ac I",  "Th II",  "U I"};
    for (const char* s : list)
      if (species == s) return true;
    return false;
  }

 private:
  std::vector<double> ln_t_;
  std::map<std::string, std::vector<double>> ln_u_;
};

}  // namespace test_support
