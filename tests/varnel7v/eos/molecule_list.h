// Molecule lists for the tests of the equation of state, put straight into
// the records the list reader fills: each species' components from its
// code (two-digit fields from the leading one down, 00 an attached
// electron, then one removed electron per 0.01), equations numbered 2, 3,
// ... by increasing component id after the total, the electron last.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "varnel7v/records/ifequa.h"
#include "varnel7v/records/xnmol.h"

namespace eos_test {

struct Species {
  double code;
  std::array<double, 7> e{};  // e1 (D0, eV) .. e7
};

inline void set_molecule_list(const std::vector<Species>& list) {
  using namespace varnel7v;
  ifequa = IfequaRecord{};
  xnmol.code.fill(0.0);
  std::vector<int> ids;
  std::array<bool, 102> occurs{};
  ifequa.locj[0] = 1;
  for (std::size_t m = 0; m < list.size(); ++m) {
    const double code = list[m].code;
    const auto whole = static_cast<std::int64_t>(code);
    std::vector<int> fields;
    for (std::int64_t rest = whole; rest > 0; rest /= 100) {
      fields.insert(fields.begin(), static_cast<int>(rest % 100));
    }
    for (int f : fields) ids.push_back(f == 0 ? 100 : f);
    const auto charge = std::lround(100.0 * (code - whole));
    for (long q = 0; q < charge; ++q) ids.push_back(101);
    if (charge > 0) occurs[100] = true;
    ifequa.locj[m + 1] = static_cast<int>(ids.size()) + 1;
    xnmol.code[m] = code;
    ifequa.equil[m] = list[m].e;
  }
  for (int id : ids) occurs[id] = true;
  int nequa = 1;
  for (int id = 1; id <= 100; ++id) {
    if (!occurs[id]) continue;
    ++nequa;
    ifequa.ifequa[id - 1] = nequa;
    ifequa.idequa[nequa - 1] = id;
  }
  ifequa.nequa = nequa;
  ifequa.ifequa[100] = nequa + 1;
  ifequa.nloc = static_cast<int>(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    ifequa.kcomps[k] = ifequa.ifequa[ids[k] - 1];
  }
  xnmol.nummol = static_cast<int>(list.size());
}

}  // namespace eos_test

namespace eos_test {

// The species of a molecule list file in its fixed columns (code F18.2,
// e1 F7.3, e2..e7 E11.4 with their decimal points), up to the first
// blank record.
inline std::vector<Species> read_molecule_list(const std::string& text) {
  std::vector<Species> list;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.find_first_not_of(' ') == std::string::npos) break;
    Species s{std::stod(line.substr(0, 18))};
    s.e[0] = std::stod(line.substr(18, 7));
    for (int i = 0; i < 6; ++i)
      s.e[i + 1] = std::stod(line.substr(25 + 11 * i, 11));
    list.push_back(s);
  }
  return list;
}

}  // namespace eos_test
