// The driver's state-free steps on their own.
#include "varnel7v/iteration/driver_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace varnel7v;

const double nan = std::numeric_limits<double>::quiet_NaN();

FresetRecord equal_steps(double wbegin, double deltaw, int nulo, int nuhi) {
  FresetRecord set;
  set.ifwave = 1;
  set.wbegin = wbegin;
  set.deltaw = deltaw;
  set.nulo = nulo;
  set.nuhi = nuhi;
  set.numnu = nuhi;
  return set;
}

TEST(DriverSteps, FrequencyAndWeightOfAPoint) {
  FresetRecord tabulated;
  tabulated.freset[4] = 6.0e14;
  tabulated.rcoset[4] = 2.5e12;
  const FrequencyPoint t = frequency_point(tabulated, 5);
  EXPECT_EQ(t.freq, 6.0e14);
  EXPECT_EQ(t.rco, 2.5e12);

  // Equal steps in wavelength: 500 nm + 2 x 10 nm at point 3 of 1..; the
  // weight is the frequency interval of the wavelength step, positive also
  // for a negative step.
  for (const double deltaw : {10.0, -10.0}) {
    const FrequencyPoint w =
        frequency_point(equal_steps(500.0, deltaw, 1, 9), 3);
    const double wave = 500.0 + 2 * deltaw;
    EXPECT_DOUBLE_EQ(w.freq, 2.99792458e17 / wave);
    EXPECT_DOUBLE_EQ(w.rco, 10.0 / wave * w.freq);
  }
  // Equal steps in frequency keep the sign of the step.
  const FrequencyPoint f =
      frequency_point(equal_steps(6.0e14, -1.0e13, 2, 9), 4);
  EXPECT_EQ(f.freq, 6.0e14 - 2 * 1.0e13);
  EXPECT_EQ(f.rco, -1.0e13);
}

TEST(DriverSteps, FrequencySetsThatCannotBeIterated) {
  FresetRecord unset;  // points 1..3 of which the second was never given
  unset.nulo = 1;
  unset.nuhi = 3;
  unset.freset[0] = 1e15;
  unset.freset[2] = 2e15;
  FresetRecord nan_weight = unset;
  nan_weight.freset[1] = 1.5e15;
  nan_weight.rcoset[2] = nan;
  FresetRecord beyond = unset;
  beyond.nuhi = 501;
  FresetRecord good = nan_weight;
  good.rcoset[2] = 1e13;
  struct Case {
    const char* what;
    FresetRecord set;
    SetFault::Kind kind;
    int nu;
  };
  const Case cases[] = {
      {"unset entry", unset, SetFault::frequency, 2},
      {"weight not finite", nan_weight, SetFault::weight, 3},
      {"index beyond the set", beyond, SetFault::index, 501},
      {"wavelengths through zero", equal_steps(20.0, -10.0, 1, 5),
       SetFault::frequency, 3},
      {"frequencies through zero", equal_steps(3.0e14, -1.0e14, 1, 5),
       SetFault::frequency, 4},
      {"good tabulated set", good, SetFault::none, 0},
      {"good equal steps", equal_steps(300.0, 1.0, 1, 501), SetFault::none, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SetFault fault = frequency_set_fault(c.set);
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.nu, c.nu);
  }
}

TEST(DriverSteps, GasPressureFromTheColumnMass) {
  const std::vector<double> rhox = {1.0, 2.0, 3.0, 4.0};
  const std::vector<double> prad = {0.5, 1.0, 1.5, 2.0};
  const std::vector<double> pturb = {0.25, 0.25, 0.25, 0.25};
  std::vector<double> ptotal(4, -1.0), p(4, -1.0);
  EXPECT_EQ(gas_pressures(10.0, 3.0, 0.125, rhox, prad, pturb, ptotal, p), 0);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(ptotal[j], 10.0 * rhox[j] + 3.0);
    EXPECT_EQ(p[j], 10.0 * rhox[j] - prad[j] - 0.25 - 0.125);
  }
  // Radiation pressure above the weight at depth 3: the pressures stop there.
  const std::vector<double> strong = {0.5, 1.0, 30.0, 2.0};
  std::fill(ptotal.begin(), ptotal.end(), -1.0);
  std::fill(p.begin(), p.end(), -1.0);
  EXPECT_EQ(gas_pressures(10.0, 3.0, 0.0, rhox, strong, pturb, ptotal, p), 3);
  EXPECT_EQ(ptotal[2], 33.0);
  EXPECT_EQ(p[2], 30.0 - 30.0 - 0.25);
  EXPECT_EQ(ptotal[3], -1.0);
  EXPECT_EQ(p[3], -1.0);
  // A pressure of exactly zero, and one that is not a number, also stop.
  const std::vector<double> exact = {9.75, 1.0, 1.0, 1.0};
  EXPECT_EQ(gas_pressures(10.0, 0.0, 0.0, rhox, exact, pturb, ptotal, p), 1);
  const std::vector<double> bad = {0.5, nan, 1.0, 1.0};
  EXPECT_EQ(gas_pressures(10.0, 0.0, 0.0, rhox, bad, pturb, ptotal, p), 2);
}

TEST(DriverSteps, MergingOfOpacitySteps) {
  struct Case {
    std::vector<double> residc;
    int ifsurf;
    bool merge;
  };
  const Case cases[] = {
      {{0.9996, 0.1, 0.1}, 0, true},  // the surface alone decides above 0.9995
      {{0.9995, 0.1, 0.1}, 0, false},  // but not at 0.9995 itself
      {{0.9995, 0.999, 0.999}, 0, true},
      {{0.998, 0.998, 0.998}, 0, true},  // at least 0.998 at every depth
      {{0.999, 0.998, 0.9979}, 0, false},
      {{0.999, nan, 0.999}, 0, true},  // NaN does not hold it back
      {{0.998}, 1, false},             // strictly above at the surface
      {{0.9981}, 2, true},
      {{nan}, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(merge_remaining_steps(c.residc, c.ifsurf), c.merge)
        << c.residc[0] << " ifsurf " << c.ifsurf;
  }
  EXPECT_EQ(merged_step_weight(0.75), 0.25);
  EXPECT_EQ(merged_step_weight(1.0 - 0.00005), 0.0);
  EXPECT_EQ(merged_step_weight(0.9998), 1.0 - 0.9998);
  EXPECT_EQ(merged_step_weight(1.000000024214387), 0.0);
}

TEST(DriverSteps, TemperatureCounterNeverRepeatsZeroOrOverflows) {
  int itemp = 0;
  std::vector<int> seen;
  for (int i = 1; i <= 5; ++i) seen.push_back(itemp = next_itemp(itemp, i));
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 6, 10, 15}));
  const int top = std::numeric_limits<int>::max();
  EXPECT_EQ(next_itemp(top - 3, 3), top);
  EXPECT_EQ(next_itemp(top - 2, 3), std::numeric_limits<int>::min());
  EXPECT_EQ(next_itemp(-2, 2), 1);  // passes over 0
  EXPECT_EQ(next_itemp(-2, 1), -1);
}

TEST(DriverSteps, ModelsThatAreNotListed) {
  struct Case {
    std::vector<double> t, rhox;
    ModelFault::Kind kind;
    int depth;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{5000, 6000, 7000}, {1e-3, 1e-2, 1e-1}, ModelFault::none, 0},
      {{5000, nan, 7000}, {1e-3, 1e-2, 1e-1}, ModelFault::temperature, 2},
      {{5000, 6000, 0.0}, {1e-3, 1e-2, 1e-1}, ModelFault::temperature, 3},
      {{5000, inf, 7000}, {1e-3, 1e-2, 1e-1}, ModelFault::temperature, 2},
      {{-5000, 6000, 7000}, {1e-3, 1e-2, 1e-1}, ModelFault::temperature, 1},
      {{5000, 6000, 7000}, {1e-3, 1e-3, 1e-1}, ModelFault::column_mass, 2},
      {{5000, 6000, 7000}, {1e-3, 1e-2, nan}, ModelFault::column_mass, 3},
      {{5000, 6000, 7000}, {inf, 1e-2, 1e-1}, ModelFault::column_mass, 1},
  };
  for (const Case& c : cases) {
    const ModelFault f = model_fault(c.t, c.rhox);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.depth, c.depth);
  }
}

// The true absorption must be a positive finite number at every depth: a
// zero (or no number) would divide 0 by 0, an infinity would make every
// optical depth below it infinite.
TEST(DriverSteps, AbsorptionThatCannotEnterTheTransfer) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> acont, aline;
    AbsorptionFault::Kind kind;
    int depth;
  };
  const Case cases[] = {
      {{1.0, 2.0}, {0.0, 0.0}, AbsorptionFault::none, 0},
      {{1.0, 0.0, 0.0, nan}, {0, 1, 0, 0}, AbsorptionFault::not_positive, 3},
      {{1.0, 0.0, 0.0, nan}, {0, 1, 1, 1}, AbsorptionFault::not_positive, 4},
      {{1.0, -2.0}, {0.0, 1.0}, AbsorptionFault::not_positive, 2},
      {{1.0, 1.0, 1.0}, {0.0, inf, 0.0}, AbsorptionFault::infinite, 2},
      {{inf, 1.0}, {0.0, 0.0}, AbsorptionFault::infinite, 1},
      // Two finite parts whose sum overflows.
      {{1.0, 1e308}, {1.0, 1e308}, AbsorptionFault::infinite, 2},
      {{1.0, -inf}, {0.0, 1.0}, AbsorptionFault::not_positive, 2},
      {{1.0, 1.0}, {-inf, inf}, AbsorptionFault::not_positive, 1},
      {{0.0, inf}, {0.0, 0.0}, AbsorptionFault::not_positive, 1},
  };
  for (const Case& c : cases) {
    const AbsorptionFault f = absorption_fault(c.acont, c.aline);
    EXPECT_EQ(f.kind, c.kind) << c.depth;
    EXPECT_EQ(f.depth, c.depth);
    if (c.depth != 0) {
      const double sum = c.acont[c.depth - 1] + c.aline[c.depth - 1];
      EXPECT_TRUE(f.value == sum || (std::isnan(f.value) && std::isnan(sum)));
    }
  }
}

// A transfer solution whose surface values are not all finite, and where
// its optical depth first fails to increase.
TEST(DriverSteps, TransferSolutionsThatAreNotNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> surface, taunu;
    bool found;
    int depth;
  };
  const Case cases[] = {
      {{1e-5}, {1.0, 2.0, 3.0}, false, 0},
      // A good solution is good whatever its optical depths.
      {{1e-5, 2e-5}, {1.0, 1.0, 3.0}, false, 0},
      {{0.0}, {1e25, 1e25, 1e25}, false, 0},
      // 1e25 + 1 is 1e25 in binary64: the depth repeats.
      {{nan}, {1e25, 1e25 + 1.0, 2e25}, true, 2},
      {{1e-5, inf, nan}, {1.0, 2.0, 2.0}, true, 3},
      {{-inf}, {1.0, 0.5, 3.0}, true, 2},
      {{nan}, {inf, inf, inf}, true, 1},
      {{nan}, {0.0, 1.0, 2.0}, true, 1},
      {{nan}, {1.0, 2.0, nan}, true, 3},
      {{nan}, {1.0, 2.0, inf}, true, 3},
      {{nan}, {1.0, 2.0, 3.0}, true, 0},
  };
  for (const Case& c : cases) {
    const TransferFault f = transfer_fault(c.surface, c.taunu);
    EXPECT_EQ(f.found, c.found) << c.depth;
    EXPECT_EQ(f.depth, c.depth);
    if (c.found) {
      EXPECT_FALSE(std::isfinite(f.value));
    }
    if (c.depth != 0) {
      const double tau = c.taunu[c.depth - 1];
      EXPECT_TRUE(f.taunu == tau || (std::isnan(f.taunu) && std::isnan(tau)));
    }
  }
}

}  // namespace
