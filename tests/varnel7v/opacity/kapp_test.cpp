// The opacity driver: its sums, its switches and line steps, the source
// functions in thermal equilibrium, and a model without hydrogen.
#include "varnel7v/opacity/kapp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "opacity_model.h"
#include "support/odf_writer.h"
#include "support/scratch_dir.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/unit_numbers.h"

namespace {

using namespace opacity_test;

// The 37 partial arrays, named.
struct Partial {
  const char* name;
  depth_array* array;
  bool source_function;
};
std::vector<Partial> partial_arrays() {
  return {{"ahyd", &bhyd.ahyd, false},   {"ah2p", &bhyd.ah2p, false},
          {"ahmin", &bhyd.ahmin, false}, {"ahline", &bhyd.ahline, false},
          {"ahe1", &bhe.ahe1, false},    {"ahe2", &bhe.ahe2, false},
          {"ahemin", &bhe.ahemin, false}, {"ac1", &bc.ac1, false},
          {"amg1", &bmg.amg1, false},    {"aal1", &bal.aal1, false},
          {"asi1", &bsi.asi1, false},    {"afe1", &bfe.afe1, false},
          {"acool", &ops.acool, false},  {"aluke", &ops.aluke, false},
          {"ahot", &ops.ahot, false},    {"alines", &ops.alines, false},
          {"axline", &ops.axline, false}, {"axcont", &ops.axcont, false},
          {"shyd", &bhyd.shyd, true},    {"shmin", &bhyd.shmin, true},
          {"shline", &bhyd.shline, true}, {"she1", &bhe.she1, true},
          {"she2", &bhe.she2, true},     {"sc1", &bc.sc1, true},
          {"smg1", &bmg.smg1, true},     {"sal1", &bal.sal1, true},
          {"ssi1", &bsi.ssi1, true},     {"sfe1", &bfe.sfe1, true},
          {"sxline", &ops.sxline, true}, {"sxcont", &ops.sxcont, true},
          {"sigh", &bhyd.sigh, false},   {"sigh2", &bhyd.sigh2, false},
          {"sighe", &bhe.sighe, false},  {"sigel", &ops.sigel, false},
          {"siglin", &ops.siglin, false}, {"sigxl", &ops.sigxl, false},
          {"sigx", &ops.sigx, false}};
}

class Kapp : public OpacityTest {
 protected:
  void SetUp() override {
    OpacityTest::SetUp();
    set_model(5);
    set_frequency_point(constants::c_light_nm / 500.0);
  }
  void all_switches(int value) { if_.ifop.fill(value); }
  std::int32_t nsteps = -1;
  double stepwt = -1.0;
};

// The sums of hand-set partial arrays at one depth (bnu = 2 there).
TEST_F(Kapp, TotalsFromHandSetPartialArrays) {
  struct Case {
    std::string what;
    std::function<void()> set;
    double acont, scont, aline, sline, sigmac, sigmal;
  };
  const double b = 2.0;
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0, b, 0, b, 0, 0},
      {"Planck group", [] { bhyd.ah2p[0] = 1; bhe.ahemin[0] = 2; ops.aluke[0] = 3; ops.ahot[0] = 4; },
       10, b, 0, b, 0, 0},
      {"weighted group",
       [] {
         bhyd.ah2p[0] = 1;
         bhyd.ahyd[0] = 1, bhyd.shyd[0] = 3;
         bhyd.ahmin[0] = 2, bhyd.shmin[0] = 5;
         ops.axcont[0] = 1, ops.sxcont[0] = 7;
         bhe.ahe1[0] = 1, bhe.she1[0] = 11;
         bhe.ahe2[0] = 1, bhe.she2[0] = 13;
       },
       7, (1 * b + 3 + 10 + 7 + 11 + 13) / 7.0, 0, b, 0, 0},
      {"cool group weights its metals, not the rest of acool",
       [] {
         ops.acool[0] = 8;  // includes the five metals and 3 of CH, OH, H2
         bc.ac1[0] = 1, bc.sc1[0] = 1;
         bmg.amg1[0] = 1, bmg.smg1[0] = 2;
         bal.aal1[0] = 1, bal.sal1[0] = 3;
         bsi.asi1[0] = 1, bsi.ssi1[0] = 4;
         bfe.afe1[0] = 1, bfe.sfe1[0] = 5;
       },
       8, 15.0 / 8.0, 0, b, 0, 0},
      {"scattering sums",
       [] {
         bhyd.sigh[0] = 1, bhe.sighe[0] = 2, ops.sigel[0] = 4, bhyd.sigh2[0] = 8;
         ops.sigx[0] = 16, ops.siglin[0] = 32, ops.sigxl[0] = 64;
       },
       0, b, 0, b, 31, 96},
      {"lines",
       [] {
         bhyd.ahline[0] = 1, bhyd.shline[0] = 5;
         ops.alines[0] = 2;
         ops.axline[0] = 1, ops.sxline[0] = 9;
       },
       0, b, 4, (5 + 2 * b + 9) / 4.0, 0, 0},
  };
  for (const Case& c : cases) {
    test_support::reset_library_state();
    rhox.nrhox = 1;
    freq.bnu[0] = b;
    c.set();
    sum_opacity_totals();
    EXPECT_DOUBLE_EQ(optot.acont[0], c.acont) << c.what;
    EXPECT_DOUBLE_EQ(optot.scont[0], c.scont) << c.what;
    EXPECT_DOUBLE_EQ(optot.aline[0], c.aline) << c.what;
    EXPECT_DOUBLE_EQ(optot.sline[0], c.sline) << c.what;
    EXPECT_DOUBLE_EQ(optot.sigmac[0], c.sigmac) << c.what;
    EXPECT_DOUBLE_EQ(optot.sigmal[0], c.sigmal) << c.what;
  }
}

TEST_F(Kapp, AllSwitchesOffClearsEveryPartialArray) {
  for (const Partial& p : partial_arrays()) p.array->fill(7.0);
  all_switches(0);
  kapp(1, nsteps, stepwt);
  EXPECT_EQ(nsteps, 1);
  EXPECT_EQ(stepwt, 1.0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    for (const Partial& p : partial_arrays()) EXPECT_EQ((*p.array)[j], 0.0) << p.name << " " << j;
    EXPECT_EQ(optot.acont[j], 0.0);
    EXPECT_EQ(optot.aline[j], 0.0);
    EXPECT_EQ(optot.sigmac[j], 0.0);
    EXPECT_EQ(optot.sigmal[j], 0.0);
    EXPECT_EQ(optot.scont[j], freq.bnu[j]);
    EXPECT_EQ(optot.sline[j], freq.bnu[j]);
  }
  // depths beyond the model are not touched
  EXPECT_EQ(bhyd.ahyd[rhox.nrhox], 7.0);
}

// The caches of per-model work start empty, not at itemp 0: a first call
// with itemp 0 computes the model's factors (and gives what a later new
// model with the same structure gives).
TEST_F(Kapp, FirstCallWithItempZeroComputesTheModel) {
  if_.ifop[op_h2ray] = 1;
  temp.itemp = 0;
  kapp(1, nsteps, stepwt);
  const BhydRecord first = bhyd;
  const BheRecord first_he = bhe;
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_GT(bhyd.ahyd[j], 0.0) << j;
    EXPECT_GT(bhyd.ahmin[j], 0.0) << j;
    if (temp.t[j] < 20000.0) {
      EXPECT_GT(bhyd.sigh2[j], 0.0) << j;  // (no H2 left in the hottest layers)
    }
    EXPECT_GT(bhe.ahe1[j], 0.0) << j;
  }
  temp.itemp = 7;
  kapp(1, nsteps, stepwt);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(bhyd.ahyd[j], first.ahyd[j]) << j;
    EXPECT_EQ(bhyd.ahmin[j], first.ahmin[j]) << j;
    EXPECT_EQ(bhyd.sigh2[j], first.sigh2[j]) << j;
    EXPECT_EQ(bhe.ahe1[j], first_he.ahe1[j]) << j;
    EXPECT_EQ(bhe.ahe2[j], first_he.ahe2[j]) << j;
  }
}

TEST_F(Kapp, SwitchOtherThanOneIsOff) {
  all_switches(0);
  if_.ifop[op_electron] = 2;
  kapp(1, nsteps, stepwt);
  EXPECT_EQ(ops.sigel[0], 0.0);
  if_.ifop[op_electron] = 1;
  kapp(1, nsteps, stepwt);
  EXPECT_GT(ops.sigel[0], 0.0);
}

// Every absorption and scattering coefficient is per gram: twice the
// density with the same number densities halves it; source functions stay.
TEST_F(Kapp, DoublingTheDensityHalvesEveryPartialArray) {
  all_switches(0);
  for (opacity_switch s : {op_h1, op_h2plus, op_hminus, op_hray, op_he1, op_he2, op_heminus,
                           op_heray, op_electron, op_h2ray})
    if_.ifop[s] = 1;
  for (double nm : {80.0, 300.0, 500.0, 2000.0}) {
    set_frequency_point(constants::c_light_nm / nm);
    kapp(1, nsteps, stepwt);
    std::vector<std::vector<double>> before;
    for (const Partial& p : partial_arrays()) before.emplace_back(p.array->begin(), p.array->end());
    for (int j = 0; j < rhox.nrhox; ++j) state.rho[j] *= 2.0;
    temp.itemp += 1;  // a new model (the H2 molecules per gram are kept per model)
    kapp(1, nsteps, stepwt);
    const auto parts = partial_arrays();
    for (std::size_t k = 0; k < parts.size(); ++k) {
      for (int j = 0; j < rhox.nrhox; ++j) {
        const double expected = parts[k].source_function ? before[k][j] : before[k][j] / 2.0;
        EXPECT_NEAR((*parts[k].array)[j], expected, 1e-13 * std::fabs(expected))
            << parts[k].name << " depth " << j + 1 << " at " << nm << " nm";
      }
    }
    for (int j = 0; j < rhox.nrhox; ++j) state.rho[j] /= 2.0;
    temp.itemp += 1;
  }
}

TEST_F(Kapp, ContinuumCallLeavesTheLinesOut) {
  if_.ifop[op_hlines] = 1;
  if_.ifop[op_lines] = 1;
  ops.alines.fill(5.0);
  kapp(0, nsteps, stepwt);
  EXPECT_EQ(nsteps, 1);
  EXPECT_EQ(stepwt, 1.0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(optot.aline[j], 0.0);
    EXPECT_EQ(optot.sline[j], freq.bnu[j]);
    EXPECT_GT(optot.acont[j], 0.0);
  }
}

// A further line step keeps the continuum of the full call; where no line
// absorbs, the line source function is the Planck function of this point,
// not what an earlier step or point left.
TEST_F(Kapp, FurtherLineStepKeepsTheContinuumAndTakesPlanckWhereNoLineAbsorbs) {
  kapp(1, nsteps, stepwt);
  const OptotRecord continuum = optot;
  optot.sline.fill(-1.0);
  bhyd.ahline[1] = 2.0;
  bhyd.shline[1] = 3.0;
  kapp(2, nsteps, stepwt);
  EXPECT_EQ(nsteps, 1);
  EXPECT_EQ(stepwt, 1.0);
  for (int j = 0; j < rhox.nrhox; ++j) {
    EXPECT_EQ(optot.acont[j], continuum.acont[j]);
    EXPECT_EQ(optot.scont[j], continuum.scont[j]);
    EXPECT_EQ(optot.sigmac[j], continuum.sigmac[j]);
    EXPECT_EQ(optot.sline[j], j == 1 ? 3.0 : freq.bnu[j]) << j;
  }
  EXPECT_EQ(optot.aline[1], 2.0);
}

// Lines from an opacity distribution (unit 9): the full call takes its
// step 1 and returns the number of steps and the step's weight; a further
// step replaces the distribution's opacity and keeps the hydrogen lines of
// the full call, the line source function weighting both by absorption.
class KappOpacityDistribution : public Kapp {
 protected:
  void SetUp() override {
    ::unsetenv("FORT9");
    Kapp::SetUp();
  }
  void TearDown() override {
    if (common::unit_connected(odf_unit)) common::close_unit(odf_unit);
  }
  test_support::ScratchDir dir_;
};

TEST_F(KappOpacityDistribution, StepsWeightsAndTheKeptHydrogenLines) {
  // log10 of the line opacity per gram: -1 - 0.2 n in step n
  test_support::write_odf("fort.9", {400.0, 800.0},
                          [](int, int, int, int n) { return -1.0 - 0.2 * n; });
  if_.ifop[op_hlines] = 1;
  if_.ifop[op_lines] = 1;
  set_frequency_point(constants::c_light_nm / 486.2);  // in the wing of H beta
  kapp(1, nsteps, stepwt);
  EXPECT_EQ(nsteps, 10);
  EXPECT_EQ(stepwt, 0.01666666753590107);  // 1/60 in binary32
  const BhydRecord hydrogen_lines = bhyd;
  const OptotRecord continuum = optot;
  for (int j = 0; j < rhox.nrhox; ++j) {
    ASSERT_GT(bhyd.ahline[j], 0.0) << j;
    EXPECT_NEAR(ops.alines[j], std::pow(10.0, -1.2), 1e-15) << j;
  }
  const struct {
    int n;
    double weight;
  } steps[] = {{3, 0.05000000074505806}, {7, 0.10000000149011612}, {10, 0.1666666716337204}};
  for (const auto& step : steps) {
    kapp(step.n, nsteps, stepwt);
    EXPECT_EQ(nsteps, 10) << step.n;
    EXPECT_EQ(stepwt, step.weight) << step.n;
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double ah = hydrogen_lines.ahline[j], sh = hydrogen_lines.shline[j];
      const double al = ops.alines[j], b = freq.bnu[j];
      EXPECT_NEAR(al, std::pow(10.0, -1.0 - 0.2 * step.n), 1e-15) << step.n;
      EXPECT_EQ(bhyd.ahline[j], ah) << step.n << " depth " << j;
      EXPECT_EQ(bhyd.shline[j], sh) << step.n << " depth " << j;
      EXPECT_DOUBLE_EQ(optot.aline[j], ah + al) << step.n << " depth " << j;
      EXPECT_DOUBLE_EQ(optot.sline[j], (ah * sh + al * b) / (ah + al)) << step.n << " depth " << j;
      EXPECT_EQ(optot.acont[j], continuum.acont[j]);
      EXPECT_EQ(optot.scont[j], continuum.scont[j]);
      EXPECT_EQ(optot.sigmac[j], continuum.sigmac[j]);
    }
  }
}

// With every departure coefficient 1 each source function is the Planck
// function, at every depth from 4000 to 40000 K and at every frequency,
// also exactly at the edges of the levels.
TEST_F(Kapp, ThermalEquilibriumGivesThePlanckFunctionEverywhere) {
  set_model(12);
  if_.ifop[op_heminus] = 1;
  // The COOL group is off: as its sources are written, part of its
  // absorption has no source term and lowers the continuum source function
  // below the Planck function by its share of the absorption.  The level
  // sums of the neutral light metals start from a floor absorption of 1e-30
  // cm2 that emits nothing (5e-9 of the absorption at the top of this
  // model), and CH, OH and H2 pairs enter the continuum absorption only.
  // Their thermal source functions are checked with the COOL group.
  if_.ifop[op_cool] = 0;
  std::vector<double> wavenumbers = {109678.764, 27419.659, 12186.462, 487.456, 300.0,
                                     198310.76,  38454.691, 4368.19,   4388.26, 438908.85,
                                     109726.529, 5418.39,   20000.0,   1e6};
  for (double nm : {10.0, 50.0, 91.2, 120.0, 250.0, 364.6, 500.0, 1643.91, 3000.0, 20000.0})
    wavenumbers.push_back(1e7 / nm);
  for (double waveno : wavenumbers) {
    set_frequency_point(waveno * constants::c_light);
    freq.waveno = waveno;  // exactly at the edge
    kapp(1, nsteps, stepwt);
    for (int j = 0; j < rhox.nrhox; ++j) {
      const double b = freq.bnu[j];
      const std::string where = std::to_string(waveno) + " cm-1, depth " + std::to_string(j + 1);
      EXPECT_NEAR(optot.scont[j], b, 1e-13 * b) << where;
      EXPECT_NEAR(bhyd.shmin[j], b, 1e-13 * b) << where;
      EXPECT_NEAR(bhe.she1[j], b, 1e-13 * b) << where;
      EXPECT_NEAR(bhe.she2[j], b, 1e-13 * b) << where;
      if (bhyd.ahyd[j] > 0.0) {
        EXPECT_NEAR(bhyd.shyd[j], b, 1e-13 * b) << where;
      }
    }
  }
}

// Values that no model has at one depth (no temperature, no mass, no
// electrons, no hydrogen, nothing at all) leave every other depth exactly
// as it was, although the sources take the depths two at a time; with the
// default sources on.  Frequencies of 0, below 0, NaN and infinity and depth
// counts of 0 and beyond 99 run through without leaving the arrays (the
// sanitizer build checks).
TEST_F(Kapp, BadValuesAtOneDepthStayThere) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::function<void()> set;
  } bad[] = {
      {"T = 0", [] { set_temperature(2, 0.0); }},
      {"T NaN", [nan] { set_temperature(2, nan); }},
      {"T < 0", [] { set_temperature(2, -100.0); }},
      {"no mass", [] { state.rho[2] = 0.0; }},
      {"no electrons", [] { state.xne[2] = 0.0; }},
      {"no hydrogen", [] { bhyd.xnfh[2] = bhyd.xnfph[0][2] = bhyd.xnfph[1][2] = 0.0; }},
      {"nothing",
       [] {
         for (depth_array* a : {&bhyd.xnfh, &bhyd.xnfph[0], &bhyd.xnfph[1], &bhe.xnfhe[0],
                                &bhe.xnfhe[1], &bhe.xnfphe[0], &bhe.xnfphe[1], &bhe.xnfphe[2],
                                &state.xne})
           (*a)[2] = 0.0;
       }},
  };
  for (double nm : {30.0, 91.0, 121.6, 200.0, 500.0, 1600.0, 5000.0}) {
    for (const auto& b : bad) {
      test_support::reset_library_state();
      set_model(8);
      set_frequency_point(constants::c_light_nm / nm);
      kapp(1, nsteps, stepwt);
      const OptotRecord good = optot;
      b.set();
      temp.itemp += 1;
      set_frequency_point(constants::c_light_nm / nm);
      kapp(1, nsteps, stepwt);
      for (int j = 0; j < rhox.nrhox; ++j) {
        if (j == 2) continue;
        EXPECT_EQ(optot.acont[j], good.acont[j]) << b.what << ", " << nm << " nm, depth " << j + 1;
        EXPECT_EQ(optot.scont[j], good.scont[j]) << b.what << ", " << nm << " nm, depth " << j + 1;
        EXPECT_EQ(optot.sigmac[j], good.sigmac[j]) << b.what << ", " << nm << " nm, depth " << j + 1;
      }
    }
  }
  for (int depths : {0, 1, 99, 100}) {
    for (double nu : {0.0, -1e15, nan, inf}) {
      test_support::reset_library_state();
      set_model(std::clamp(depths, 1, 99));
      rhox.nrhox = depths;
      set_frequency_point(nu);
      kapp(1, nsteps, stepwt);
      kapp(2, nsteps, stepwt);
    }
  }
}

// A deck without hydrogen: helium and electrons only.  Every source
// function is finite and positive, and so is the emergent flux.
TEST_F(Kapp, HydrogenFreeModelGivesFiniteSourceFunctionsAndFlux) {
  set_model(40);
  for (int j = 0; j < rhox.nrhox; ++j) {
    bhyd.xnfh[j] = 0.0;
    bhyd.xnfph[0][j] = 0.0;
    bhyd.xnfph[1][j] = 0.0;
    state.rho[j] = bhe.xnfhe[0][j] * 4.0026 * constants::amu * 10.0;
  }
  if_.ifop[op_heminus] = 1;
  if_.ifop[op_h2ray] = 1;
  for (double nm : {30.0, 91.0, 200.0, 500.0, 1000.0, 5000.0}) {
    set_frequency_point(constants::c_light_nm / nm);
    kapp(1, nsteps, stepwt);
    for (int j = 0; j < rhox.nrhox; ++j) {
      EXPECT_TRUE(std::isfinite(optot.scont[j]) && optot.scont[j] > 0.0) << nm << " nm, " << j;
      EXPECT_TRUE(std::isfinite(bhyd.shmin[j]) && bhyd.shmin[j] > 0.0) << nm << " nm, " << j;
      EXPECT_EQ(bhyd.ahyd[j], 0.0);
      EXPECT_EQ(bhyd.ahmin[j], 0.0);
      EXPECT_GT(optot.acont[j], 0.0);
    }
    trasol(1, 1);
    EXPECT_TRUE(std::isfinite(taushj.hnu[0]) && taushj.hnu[0] > 0.0) << nm << " nm";
  }
}

}  // namespace
