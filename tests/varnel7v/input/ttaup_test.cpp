// The hydrostatic integration against an independent integration of
// hydrostatic equilibrium, dP/dtau = g / kappa(P).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "common/powers.h"
#include "common/units.h"
#include "support/scratch_dir.h"
#include "varnel7v/input/ktab_table.h"
#include "varnel7v/input/ttaup.h"
#include "varnel7v/numerics/map1.h"

namespace {

// 1000 log10 kappa at log10 T = 4.0 for log10 P = -2.0 .. 6.0: the table's
// row at exactly 10^4 K.
constexpr std::array<int, 30> row_at_1e4 = {
    -525, -531, -525, -501, -440, -316, -103, 40,   207,  390,
    583,  774,  955,  1113, 1248, 1338, 1414, 1480, 1537, 1586,
    1631, 1673, 1714, 1754, 1795, 1838, 1882, 1928, 1975, 2024};

// kappa(P) at 10^4 K, interpolated in log P as the integration does.
double kappa(double p) {
  std::array<double, 30> logk;
  for (int i = 0; i < 30; ++i) logk[i] = row_at_1e4[i] / 1000.0;
  const double x = std::log10(p);
  double y = 0.0;
  varnel7v::map1(varnel7v::ktab_logp, logk, 30, std::span(&x, 1),
                 std::span(&y, 1), 1);
  return std::pow(10.0, y);
}

// Runge-Kutta integration of d ln P / d ln tau = g tau / (kappa P) from
// the optically thin surface value P = g tau / kappa(P).
std::vector<double> reference_pressures(const std::vector<double>& tau,
                                        double g) {
  double p = g * tau[0] / kappa(1.0);
  for (int i = 0; i < 200; ++i) p = 0.5 * (p + g * tau[0] / kappa(p));
  auto slope = [g](double lntau, double lnp) {
    return g * std::exp(lntau) / (kappa(std::exp(lnp)) * std::exp(lnp));
  };
  std::vector<double> out{p};
  const int substeps = 64;
  for (std::size_t j = 1; j < tau.size(); ++j) {
    const double h = std::log(tau[j] / tau[j - 1]) / substeps;
    double x = std::log(tau[j - 1]);
    double y = std::log(out.back());
    for (int k = 0; k < substeps; ++k) {
      const double k1 = slope(x, y);
      const double k2 = slope(x + h / 2, y + h / 2 * k1);
      const double k3 = slope(x + h / 2, y + h / 2 * k2);
      const double k4 = slope(x + h, y + h * k3);
      y += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
      x += h;
    }
    out.push_back(std::exp(y));
  }
  return out;
}

// kappa(T, P) as the integration forms it: each column of the table
// interpolated in log T by map1, then the row in log P.
double table_kappa(double t, double p) {
  const double tlog10 = std::log10(t);
  std::array<double, varnel7v::ktab_np> pkap;
  for (int ip = 0; ip < varnel7v::ktab_np; ++ip) {
    std::array<double, varnel7v::ktab_nt> column;
    for (int it = 0; it < varnel7v::ktab_nt; ++it) {
      column[it] = varnel7v::ktab[ip][it] / 1000.0;
    }
    varnel7v::map1(varnel7v::ktab_logt, column, varnel7v::ktab_nt,
                   std::span(&tlog10, 1), std::span(&pkap[ip], 1), 1);
  }
  const double plog10 = std::log10(p);
  double x = 0.0;
  varnel7v::map1(varnel7v::ktab_logp, pkap, varnel7v::ktab_np,
                 std::span(&plog10, 1), std::span(&x, 1), 1);
  return common::exp10_fixed(x);
}

struct Model {
  explicit Model(int n) : t(n, 1.0e4), tau(n), abstd(n), ptotal(n), p(n),
                          prad(n, 0.0), pturb(n, 0.0) {}
  std::vector<double> t, tau, abstd, ptotal, p, prad, pturb;
};

TEST(Ttaup, IsothermalModelIsInHydrostaticEquilibrium) {
  const int n = 72;
  const double g = 1.0e4;
  Model m(n);
  for (int j = 0; j < n; ++j) m.tau[j] = std::pow(10.0, -6.875 + 0.125 * j);
  // The surface temperature is not used: that of the second depth is.
  m.t[0] = 3000.0;
  varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad, m.pturb, g, n);
  EXPECT_EQ(m.t[0], 3000.0);
  const std::vector<double> reference = reference_pressures(m.tau, g);
  double worst = 0.0;
  for (int j = 0; j < n; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(m.p[j], m.ptotal[j]);
    EXPECT_NEAR(m.abstd[j] / kappa(m.p[j]), 1.0, 1e-12);
    worst = std::max(worst, std::fabs(m.p[j] / reference[j] - 1.0));
  }
  EXPECT_LT(worst, 2e-4);
  // The opacity at the table node log T = 4, log P = 4.
  EXPECT_NEAR(kappa(1.0e4), 38.5, 0.05);
}

// The opacity at each depth is the table interpolated in log T, column by
// column, then in log P, by map1 at that one point, bit for bit; here with
// temperatures that fall as well as rise, repeat, and leave the table at
// both ends, so that the searches from the last bracket are exercised.
TEST(Ttaup, OpacityIsTheTableInterpolatedByMap1BitForBit) {
  const int n = 24;
  const double g = 1.0e4;
  Model m(n);
  const double temps[n] = {5000.0, 5000.0, 2500.0, 4000.0, 4000.0, 6000.0,
                           3200.0, 9000.0, 20000.0, 150000.0, 7000.0, 3162.3,
                           12000.0, 11000.0, 10000.0, 9999.0, 30000.0, 5000.0,
                           4500.0, 8000.0, 8000.0, 6500.0, 40000.0, 100000.0};
  for (int j = 0; j < n; ++j) {
    m.t[j] = temps[j];
    m.tau[j] = std::pow(10.0, -5.0 + 0.25 * j);
  }
  varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad, m.pturb, g, n);
  for (int j = 0; j < n; ++j) {
    SCOPED_TRACE(j);
    // The surface takes the temperature of the second depth.
    EXPECT_EQ(m.abstd[j], table_kappa(m.t[j == 0 ? 1 : j], m.p[j]));
  }
}

// At the surface the pressure is the optically thin limit P = g tau /
// kappa(P); without radiation pressure the gas pressure is the total
// pressure less the turbulent pressure.
TEST(Ttaup, SurfaceIsTheOpticallyThinLimit) {
  const int n = 8;
  const double g = 2.75e4;
  Model m(n);
  for (int j = 0; j < n; ++j) {
    m.tau[j] = 1.0e-6 * std::pow(10.0, 0.25 * j);
    m.pturb[j] = 1.0e-4 * j;
  }
  varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad, m.pturb, g, n);
  EXPECT_NEAR(m.ptotal[0] * kappa(m.p[0]) / (g * m.tau[0]), 1.0, 1e-4);
  for (int j = 0; j < n; ++j) {
    EXPECT_DOUBLE_EQ(m.p[j], m.ptotal[j] - m.pturb[j]);
  }
}

// A cool surface (kappa far below the first guess's 0.1) under a turbulent
// pressure above the first guess grav tau / 0.1: the surface still reaches
// its fixed point P = grav tau / kappa(P - pturb), and every depth below it
// has a positive gas pressure.  Where the turbulent pressure stays below the
// first guess the integration is the one without the guard, bit for bit.
TEST(Ttaup, TurbulentPressureAboveTheFirstGuess) {
  const int n = 8;
  const double g = 2.75e4;
  auto integrate = [&](double pturb) {
    Model m(n);
    for (int j = 0; j < n; ++j) {
      m.t[j] = 5000.0;
      m.tau[j] = 1.0e-7 * std::pow(10.0, 0.25 * j);
      m.pturb[j] = pturb;
    }
    varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad, m.pturb, g, n);
    return m;
  };
  const double first_guess = g * 1.0e-7 / 0.1;
  const Model high = integrate(2.0 * first_guess);
  EXPECT_NEAR(high.ptotal[0] * table_kappa(5000.0, high.p[0]) / (g * high.tau[0]),
              1.0, 1e-4);
  for (int j = 0; j < n; ++j) {
    SCOPED_TRACE(j);
    EXPECT_GT(high.p[j], 0.0);
    EXPECT_EQ(high.p[j], high.ptotal[j] - high.pturb[j]);
    if (j > 0) {
      EXPECT_GT(high.ptotal[j], high.ptotal[j - 1]);
    }
  }

  // Total pressure and opacity of each depth as the integration gave them
  // before the guard existed.
  const double pinned[n][2] = {
      {0x1.19c8ed9c007a5p+1, 0x1.4774d14b458a5p-10},
      {0x1.00b2ed2bd1cfbp+2, 0x1.26bd06f96bb9cp-10},
      {0x1.dee3dacd1526cp+2, 0x1.199358e45bfc1p-10},
      {0x1.b793a91da3fbfp+3, 0x1.1eed7e04b116cp-10},
      {0x1.852e15a386373p+4, 0x1.365ecf85c0f79p-10},
      {0x1.4a664818d0e3bp+5, 0x1.5e28b41979d8cp-10},
      {0x1.0e99448cef5f4p+6, 0x1.969f197146a35p-10},
      {0x1.ae02ad07973c3p+6, 0x1.e21dc09c47314p-10}};
  const Model low = integrate(0.75 * first_guess);
  for (int j = 0; j < n; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(low.ptotal[j], pinned[j][0]);
    EXPECT_EQ(low.abstd[j], pinned[j][1]);
  }
}

// A radiation pressure rising faster than the total pressure drives the
// gas pressure negative: the arrays are dumped and the run stops.
TEST(Ttaup, NegativeGasPressureDumpsTheArrays) {
  test_support::ScratchDir dir;
  const int n = 6;
  Model m(n);
  for (int j = 0; j < n; ++j) {
    m.tau[j] = std::pow(10.0, -4.0 + 0.5 * j);
    m.prad[j] = 1.0e3 * j;
  }
  ::setenv("FORT6", "listing", 1);
  common::close_unit(6);
  EXPECT_EXIT(varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad,
                              m.pturb, 1.0e4, n),
              ::testing::ExitedWithCode(common::exit_program_stop),
              "hydrostatic integration failed");
  ::unsetenv("FORT6");
  const std::string listing = test_support::read_file("listing");
  EXPECT_EQ(listing.substr(0, 20), "0J       2.0000E+00\n");
  for (const char* label : {"0P     ", "0PTOTAL", "0PRAD  ", "0PTURB ",
                            "0ABSTD ", "0ERROR "}) {
    EXPECT_NE(listing.find(label), std::string::npos) << label;
  }
}

// The stop names the failed depth; where the radiation pressure alone has
// risen from the surface by more than the total pressure (the radiative
// acceleration exceeds gravity, no static structure exists) it says so.
// A turbulent pressure that takes the gas pressure away is not that case.
TEST(Ttaup, StopNamesTheDepthAndRadiativeAccelerationAboveGravity) {
  test_support::ScratchDir dir;
  ::setenv("FORT6", "listing", 1);
  struct Case {
    const char* name;
    double prad_step, pturb_step;  // added per depth, dyn/cm2
    const char* message;
  };
  const Case cases[] = {
      {"radiation", 1.0e3, 0.0,
       "program: hydrostatic integration failed at depth 2: the radiation "
       "pressure grows faster than the total pressure (radiative acceleration "
       "above gravity)\n"},
      {"turbulence", 0.0, 1.0e3,
       "program: hydrostatic integration failed at depth 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = 6;
    Model m(n);
    for (int j = 0; j < n; ++j) {
      m.tau[j] = std::pow(10.0, -4.0 + 0.5 * j);
      m.prad[j] = c.prad_step * j;
      m.pturb[j] = c.pturb_step * j;
    }
    common::close_unit(6);
    EXPECT_EXIT(varnel7v::ttaup(m.t, m.tau, m.abstd, m.ptotal, m.p, m.prad,
                                m.pturb, 1.0e4, n),
                ::testing::ExitedWithCode(common::exit_program_stop),
                ::testing::Matcher<const std::string&>(std::string(c.message)));
  }
  ::unsetenv("FORT6");
}

}  // namespace
