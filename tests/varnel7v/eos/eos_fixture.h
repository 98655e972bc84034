// Models for the tests of the equation of state: depths set from T and p as
// the model completion derives them, the start abundances as number
// fractions, and the solar demo model of examples/ read from its deck.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/units.h"
#include "support/library_state.h"
#include "support/scratch_dir.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace eos_test {

// The library's constants.
inline constexpr double k_erg = 1.38054e-16;
inline constexpr double k_ev = 8.6171e-5;
inline constexpr double h = 6.6256e-27;
inline constexpr double c = 29979245800.0;

// Depth j (1-based) at temperature t (K) and gas pressure p (dyn/cm2).
inline void set_depth(int j, double t, double p) {
  using namespace varnel7v;
  const int at = j - 1;
  temp.t[at] = t;
  temp.tk[at] = k_erg * t;
  temp.tkev[at] = k_ev * t;
  temp.tlog[at] = std::log(t);
  temp.hkt[at] = h / temp.tk[at];
  temp.hckt[at] = temp.hkt[at] * c;
  state.p[at] = p;
}

struct Layer {
  double t, p;
};

inline void set_model(const std::vector<Layer>& layers) {
  varnel7v::rhox.nrhox = static_cast<int>(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    set_depth(static_cast<int>(i) + 1, layers[i].t, layers[i].p);
    varnel7v::rhox.rhox[i] = 1e-3 * std::pow(10.0, 0.1 * i);
  }
}

// The start abundances as number fractions (H and He as given, the others
// from their log10), and the mean mass per nucleus.
inline void solar_abundances() {
  using namespace varnel7v;
  elem.wtmole = 0.0;
  for (int z = 1; z <= max_elements; ++z) {
    const double a = elem.abund[z - 1];
    elem.xabund[z - 1] = z <= 2 ? a : std::pow(10.0, a);
    elem.wtmole += elem.xabund[z - 1] * elem.atmass[z - 1];
  }
}

// Hydrogen and helium only, in the start ratio.
inline void hydrogen_helium() {
  using namespace varnel7v;
  elem.xabund.fill(0.0);
  elem.xabund[0] = 0.911;
  elem.xabund[1] = 0.089;
  elem.wtmole = 0.911 * elem.atmass[0] + 0.089 * elem.atmass[1];
}

// The 72 depths of examples/sun.deck (RHOX, T, P, XNE of its READ DECK6
// table).
struct DemoDepth {
  double rhox, t, p, xne;
};

inline std::vector<DemoDepth> demo_model() {
  std::istringstream deck(
      test_support::read_file(std::string(SOURCE_DIR) + "/examples/sun.deck"));
  std::string line;
  while (std::getline(deck, line) && line.rfind("READ DECK6", 0) != 0) {
  }
  std::vector<DemoDepth> depths;
  for (int i = 0; i < 72 && std::getline(deck, line); ++i) {
    std::istringstream row(line);
    DemoDepth d{};
    row >> d.rhox >> d.t >> d.p >> d.xne;
    depths.push_back(d);
  }
  return depths;
}

inline void set_demo_model() {
  const std::vector<DemoDepth> depths = demo_model();
  varnel7v::rhox.nrhox = static_cast<int>(depths.size());
  for (std::size_t i = 0; i < depths.size(); ++i) {
    set_depth(static_cast<int>(i) + 1, depths[i].t, depths[i].p);
    varnel7v::rhox.rhox[i] = depths[i].rhox;
    varnel7v::state.xne[i] = depths[i].xne;
  }
}

// Every test starts from a fresh library in a scratch directory, its
// listing bound to the file "listing".
class EosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    ::setenv("FORT6", "listing", 1);
  }
  void TearDown() override {
    common::close_unit(6);
    ::unsetenv("FORT6");
  }
  static std::string listing() {
    common::close_unit(6);
    return test_support::read_file("listing");
  }
  // The listing's records, one string each.
  static std::vector<std::string> listing_rows() {
    std::vector<std::string> rows;
    const std::string out = listing();
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      rows.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    return rows;
  }
  test_support::ScratchDir dir_;
};

}  // namespace eos_test
