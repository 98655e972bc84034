// The molecular equilibrium against closed forms: hydrogen and helium with
// their ions, H- and H2 solved independently (bisection on the electron
// density) from the same constants; the fraction of hydrogen in H2 at
// 3000 K against the published H2 dissociation constant; the partition
// functions implied by the densities over partition function; molecules
// above 10^4 K; departure coefficients, the switch nlteon and the listing.
#include "varnel7v/eos/nmolec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "eos_fixture.h"
#include "molecule_list.h"
#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/numerics/solvit.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/xnmol.h"

namespace {

using namespace varnel7v;
using eos_test::EosTest;
using eos_test::Species;

// ---- H2 after Barklem & Collet ----------------------------------------------

// Barklem & Collet 2016 (A&A 588, A96), table 6: the partition function of
// H2 (nuclear spins divided out, from v = 0, J = 0) at 1500, 2000, 3000,
// ..., 7000 K; the H atom's is 2.00000 at all of them (their table 8).
constexpr double bc_t[] = {1500, 2000, 3000, 4000, 5000, 6000, 7000};
constexpr double bc_q_h2[] = {9.41007, 13.0843, 22.2684, 34.6011,
                              50.7619, 71.1512, 95.8762};
// The dissociation energy of H2 from its ground level, 36118.0696 cm-1.
constexpr double d0_h2 = 4.478007;  // eV

// CODATA 2018, cgs, and the mass of the H atom.
constexpr double codata_h = 6.62607015e-27, codata_k = 1.380649e-16;
constexpr double codata_ev = 1.602176634e-12;
constexpr double m_h = 1.00782503223 * 1.66053906660e-24;

// n(H2) / n(H)^2 = Q(H2) / Q(H)^2 (h^2 / (pi m_H k T))^1.5 exp(D0 / kT),
// the reduced mass of the pair being m_H / 2.
double k_h2(double t, double q_h2) {
  return q_h2 / 4.0 *
         std::pow(codata_h * codata_h / (M_PI * m_h * codata_k * t), 1.5) *
         std::exp(d0_h2 * codata_ev / (codata_k * t));
}

// Five significant digits, as the list's E11.4 fields hold them.
double e11_4(double x) {
  if (x == 0.0) return 0.0;
  const double scale = std::pow(10.0, 4 - std::floor(std::log10(std::abs(x))));
  return std::round(x * scale) / scale;
}

// The list's coefficients of H2, fitted by least squares to Barklem &
// Collet from 1500 to 7000 K: ln K + 1.5 ln T - D0/kT = c0 + c1 T + ... +
// c5 T^5 (solved on T / 1e4), then e2 = -c0, e3 = c1, e4 = -c2, e5 = c3,
// e6 = -c4, e7 = c5 as the list writes them, D0 to three decimals.
Species h2_after_barklem_collet() {
  constexpr int n = 6, points = 7;
  std::vector<double> a(n * n, 0.0), b(n, 0.0);
  std::vector<std::int32_t> pivots(n);
  for (int i = 0; i < points; ++i) {
    const double t = bc_t[i], u = t / 1e4;
    const double y = std::log(k_h2(t, bc_q_h2[i])) + 1.5 * std::log(t) -
                     4.478 / (8.6171e-5 * t);
    for (int r = 0; r < n; ++r) {
      b[r] += std::pow(u, r) * y;
      for (int c = 0; c < n; ++c) a[r + n * c] += std::pow(u, r + c);
    }
  }
  solvit(a, n, b, pivots);
  std::array<double, 7> e{4.478};
  for (int p = 0; p < n; ++p) {
    const double cp = b[p] / std::pow(1e4, p);
    e[p + 1] = e11_4(p % 2 == 0 ? -cp : cp);
  }
  return {101.0, e};
}

// H- with the weight 1 of its one bound state, 0.754 eV below H + e:
// n(H-) / (n(H) n_e) = 1 / (2 x 2 x 2.4148e15 T^1.5) exp(0.754 eV / kT),
// U(H) = 2 and the electron's two spin states.
Species h_minus() { return {100.0, {0.754, std::log(2.0 * 2.0 * 2.4148e15)}}; }

// ln K of the list's form, evaluated here term by term.
double list_constant(const Species& s, int ncomp, int ion, double t) {
  const auto& e = s.e;
  if (t > 10000.0) return 0.0;
  const double lnk = e[0] / (8.6171e-5 * t) - e[1] + e[2] * t - e[3] * t * t +
                     e[4] * std::pow(t, 3) - e[5] * std::pow(t, 4) +
                     e[6] * std::pow(t, 5) -
                     1.5 * (ncomp - 2 * ion - 1) * std::log(t);
  return std::exp(lnk);
}

double relative(double got, double want) {
  return want == 0.0 ? std::abs(got) : std::abs(got / want - 1.0);
}

class NmolecTest : public EosTest {
 protected:
  void SetUp() override {
    EosTest::SetUp();
    eos_test::hydrogen_helium();
    iter.numits = 2;  // no listing unless a test asks for it
  }
};

// ---- H, H+, H-, H2, He, He+ ----------------------------------------------

// The equilibrium of one depth solved here: for a trial electron density
// the hydrogen in all its forms, helium and the particle count give a
// quadratic for n(H); the charge balance then fixes n_e by bisection.
struct HydrogenHelium {
  double xne, h, hplus, hminus, h2, he, heplus, nuclei;
};

HydrogenHelium solve_hydrogen_helium(double xntot, double s_h, double s_he,
                                     double k_minus, double k2) {
  const double xh = elem.xabund[0], xhe = elem.xabund[1], r = xhe / xh;
  HydrogenHelium s{};
  auto at = [&](double ne) {
    s.xne = ne;
    const double alpha = 1.0 + s_h / ne + k_minus * ne;
    const double beta = 1.0 + s_he / ne;
    const double qa = k2 * (1 + 2 * r), qb = alpha * (1 + r), qc = xntot - ne;
    s.h = 2 * qc / (qb + std::sqrt(qb * qb + 4 * qa * qc));
    s.nuclei = (alpha * s.h + 2 * k2 * s.h * s.h) / xh;
    s.he = xhe * s.nuclei / beta;
    s.hplus = s_h * s.h / ne;
    s.hminus = k_minus * s.h * ne;
    s.h2 = k2 * s.h * s.h;
    s.heplus = s_he * s.he / ne;
    return s.hplus + s.heplus - s.hminus - ne;
  };
  double lo = std::log(xntot * 1e-16), hi = std::log(xntot);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (at(std::exp(mid)) > 0 ? lo : hi) = mid;
  }
  at(std::exp(0.5 * (lo + hi)));
  return s;
}

// The Saha constant f(2) / f(1) x ne of element z at depth j for the
// electron density xne.
double saha_constant(int z, int j, double xne) {
  const int at = j - 1;
  const DepthConditions d{
      temp.t[at],  temp.tk[at], temp.tkev[at], temp.tlog[at], temp.hckt[at],
      state.p[at], xne};
  const Balance b =
      ionization_balance(z, 2, 12, d, DepartureView{}, PartitionTables{});
  return b.values[1] / b.values[0] * xne;
}

TEST_F(NmolecTest, HydrogenAndHeliumAgainstTheirClosedForm) {
  const Species h2 = h2_after_barklem_collet(), hm = h_minus();
  eos_test::set_molecule_list({{1.0}, {1.01}, {2.0}, {2.01}, hm, h2});
  // Cool to hot, thin to dense; the last two above 10^4 K, where H- and
  // H2 are absent.
  eos_test::set_model({{2500, 1e3},
                       {3000, 1e5},
                       {4500, 1e4},
                       {6000, 1e5},
                       {8000, 1e4},
                       {9500, 1e3},
                       {12000, 1e4},
                       {20000, 1e2}});
  nmolec();

  // The ions' constants take the lowering of the start estimate of n_e:
  // a twentieth of the particles at the top, below it the solution of the
  // depth above scaled by the pressure.
  double estimate = 0.0, worst = 0.0;
  for (int j = 1; j <= rhox.nrhox; ++j) {
    SCOPED_TRACE(j);
    const int at = j - 1;
    const double t = temp.t[at], xntot = state.p[at] / temp.tk[at];
    estimate = j == 1 ? xntot / 20 : estimate * state.p[at] / state.p[at - 1];
    const HydrogenHelium want = solve_hydrogen_helium(
        xntot, saha_constant(1, j, estimate), saha_constant(2, j, estimate),
        list_constant(hm, 2, 0, t), list_constant(h2, 2, 0, t));
    estimate = want.xne;
    const double got[] = {state.xne[at],      state.xnatom[at],
                          xnmol.xnmol[0][at], xnmol.xnmol[1][at],
                          xnmol.xnmol[2][at], xnmol.xnmol[3][at],
                          xnmol.xnmol[4][at], xnmol.xnmol[5][at]};
    const double wanted[] = {want.xne, want.nuclei, want.h,      want.hplus,
                             want.he,  want.heplus, want.hminus, want.h2};
    for (int i = 0; i < 8; ++i) {
      EXPECT_LT(relative(got[i], wanted[i]), 1e-3) << "value " << i;
      worst = std::max(worst, relative(got[i], wanted[i]));
    }
    if (t > 10000) {
      EXPECT_EQ(xnmol.xnmol[4][at], 0.0);
      EXPECT_EQ(xnmol.xnmol[5][at], 0.0);
      // The densities over partition function still carry exp(D0 / kT).
      EXPECT_GT(xnmol.xnfpmol[5][at], 0.0);
    }
    EXPECT_DOUBLE_EQ(state.rho[at], state.xnatom[at] * elem.wtmole * 1.66e-24);
  }
  RecordProperty("worst_relative_difference", ::testing::PrintToString(worst));
}

// The fraction of hydrogen nuclei in H2 at 3000 K and 1e5 dyn/cm2 in a gas
// of the start abundances of H and He, against the one from Barklem &
// Collet's partition functions and dissociation energy.
TEST_F(NmolecTest, MolecularHydrogenAgainstBarklemCollet) {
  eos_test::set_molecule_list({{1.0}, {2.0}, h2_after_barklem_collet()});
  eos_test::set_model({{3000, 1e5}});
  nmolec();
  const double got =
      2 * xnmol.xnmol[2][0] / (xnmol.xnmol[0][0] + 2 * xnmol.xnmol[2][0]);
  // n(H) + n(H2) + n(He) = p / kT, n(He) = r (n(H) + 2 n(H2)).
  const double k = k_h2(3000, 22.2684), r = 0.089 / 0.911;
  const double xntot = 1e5 / (codata_k * 3000);
  const double qa = k * (1 + 2 * r), qb = 1 + r;
  const double h = (-qb + std::sqrt(qb * qb + 4 * qa * xntot)) / (2 * qa);
  const double want = 2 * k * h * h / (h + 2 * k * h * h);
  EXPECT_LT(relative(got, want), 0.005) << got << " " << want;
  RecordProperty("h2_fraction", std::to_string(got));
  RecordProperty("h2_fraction_barklem_collet", std::to_string(want));
  // The partition function the densities over partition function imply for
  // H2, n / (n / U), is theirs.
  EXPECT_LT(relative(xnmol.xnmol[2][0] / xnmol.xnfpmol[2][0], 22.2684), 0.005);
  RecordProperty("h2_partition_function",
                 std::to_string(xnmol.xnmol[2][0] / xnmol.xnfpmol[2][0]));
}

// Densities over partition function: an atom's is its density over the
// balance's partition function; H- implies the weight 1 of its one state
// (up to U(H) / 2), which checks the electrons' and the atoms'
// translational factors.
TEST_F(NmolecTest, DensitiesOverPartitionFunction) {
  eos_test::set_molecule_list({{1.0}, {1.01}, {2.0}, h_minus()});
  eos_test::set_model({{4000, 1e3}, {5000, 1e4}, {7000, 1e5}});
  nmolec();
  for (int j = 1; j <= 3; ++j) {
    const int at = j - 1;
    std::array<depth_array, 1> u{};
    pfsaha(j, 1, 1, 3, u);
    EXPECT_DOUBLE_EQ(xnmol.xnfpmol[0][at], xnmol.xnmol[0][at] / u[0][at]);
    EXPECT_DOUBLE_EQ(xnmol.xnfpmol[1][at], xnmol.xnmol[1][at]);  // U(H II) = 1
    // n / (n / U) of H- is 1 x U(H) / 2: its one state, and the atom's
    // partition function in the list's constant taken as 2.
    EXPECT_NEAR(xnmol.xnmol[3][at] / xnmol.xnfpmol[3][at] / (u[0][at] / 2), 1.0,
                1e-12);
  }
}

// Without charged species there is no electron equation: the electron
// density stays the start estimate, a twentieth of the particles at the
// top, scaled by the pressure below.
TEST_F(NmolecTest, NoElectronEquation) {
  eos_test::set_molecule_list({{1.0}, {2.0}, h2_after_barklem_collet()});
  eos_test::set_model({{3000, 1e3}, {3500, 4e3}});
  nmolec();
  const double top = 1e3 / temp.tk[0] / 20;
  EXPECT_DOUBLE_EQ(state.xne[0], top);
  EXPECT_DOUBLE_EQ(state.xne[1], top * 4);
  // Particles: the nuclei less one per H2.
  EXPECT_NEAR((state.xnatom[0] - xnmol.xnmol[2][0]) * temp.tk[0] / 1e3, 1.0,
              1e-6);
}

// The ground-level departure coefficient of hydrogen enters H2 once per H
// atom through U(LTE) / U(departures) b1; with every coefficient 1 the
// equilibrium is the LTE one.  Whatever the switch nlteon holds, the
// equilibrium is the same and the switch is left as it was.
TEST_F(NmolecTest, DepartureCoefficientsAndTheSwitch) {
  const Species h2 = h2_after_barklem_collet();
  eos_test::set_molecule_list({{1.0}, {2.0}, h2});
  eos_test::set_model({{3000, 1e5}, {3200, 2e5}});
  const StateRecord start = state;
  for (const int entry : {1, 0, -1}) {
    if_.nlteon = entry;
    state = start;
    nmolec();
    EXPECT_EQ(if_.nlteon, entry);
    EXPECT_NEAR(xnmol.xnmol[2][0] / std::pow(xnmol.xnmol[0][0], 2) /
                    list_constant(h2, 2, 0, 3000),
                1.0, 1e-13);
  }
  // b1 = 3 at the second depth: U rises by 2 x 2 of the ground level and
  // the factor is U / (U + 4) x 3 per H atom.
  bhyd.bhyd[0][1] = 3.0;
  state = start;
  std::array<depth_array, 1> u{};
  pfsaha(2, 1, 1, 3, DepartureView{}, u);
  const double factor = u[0][1] / (u[0][1] + 4.0) * 3.0;
  std::optional<XnmolRecord> first;
  for (const int entry : {1, 0, -1}) {
    SCOPED_TRACE(entry);
    if_.nlteon = entry;
    state = start;
    nmolec();
    EXPECT_EQ(if_.nlteon, entry);
    EXPECT_NEAR(xnmol.xnmol[2][1] / std::pow(xnmol.xnmol[0][1], 2) /
                    (list_constant(h2, 2, 0, 3200) * factor * factor),
                1.0, 1e-6);
    if (first) {
      EXPECT_EQ(xnmol.xnmol, first->xnmol);
      EXPECT_EQ(xnmol.xnfpmol, first->xnfpmol);
    } else {
      first = xnmol;
    }
  }
}

// The ground-level departure coefficient of an element that the list lacks
// enters nothing: whatever it holds, even zero, negative or no number, the
// equilibrium is the one it has with b1 = 1.
TEST_F(NmolecTest, DepartureCoefficientsOfElementsOutsideTheList) {
  eos_test::set_molecule_list(
      {{2.0}, {2.01}, {6.0}, {8.0}, {608.0, {11.09, 49.0}}});
  eos_test::set_model({{4000, 1e4}, {4500, 1e5}, {5000, 1e6}});
  const StateRecord start = state;
  nmolec();
  const XnmolRecord lte = xnmol;
  const StateRecord lte_state = state;
  for (const double b1 : {0.0, -2.0, std::nan("")}) {
    SCOPED_TRACE(b1);
    bhyd.bhyd[0][1] = b1;
    bmg.bmg1[0][0] = b1;
    bca.bca1[0][2] = b1;
    state = start;
    nmolec();
    EXPECT_EQ(xnmol.xnmol, lte.xnmol);
    EXPECT_EQ(xnmol.xnfpmol, lte.xnfpmol);
    EXPECT_EQ(state.xne, lte_state.xne);
  }
}

// The three tables of the last iteration: the model, then the densities
// and the densities over partition function in blocks of ten species.
TEST_F(NmolecTest, ListingAtTheLastIteration) {
  std::vector<Species> list = {{1.0},  {1.01},    {2.0},
                               {2.01}, h_minus(), h2_after_barklem_collet()};
  for (int i = 0; i < 6; ++i) list.push_back({1.0});
  eos_test::set_molecule_list(list);  // 12 species: two blocks
  eos_test::set_model({{5000, 1e4}, {6000, 1e5}});
  iter.iter = 3;
  iter.numits = 3;
  nmolec();
  std::vector<std::string> rows = listing_rows();
  ASSERT_EQ(rows.size(), 3u + 2 * 2 * 4);
  auto blanks = [](int n) { return std::string(n, ' '); };
  EXPECT_EQ(rows[0], "1" + blanks(11) + "RHOX" + blanks(9) + "T" + blanks(11) +
                         "P" + blanks(10) + "XNE" + blanks(8) + "XNATOM" +
                         blanks(8) + "RHO");
  EXPECT_EQ(rows[1].substr(0, 5), "    1");
  EXPECT_EQ(rows[1].size(), 5u + 6 * 12);
  EXPECT_EQ(rows[1].substr(5 + 12, 12), "   5.000E+03");
  const std::string densities =
      "1" + std::string(50, ' ') + "MOLECULAR NUMBER DENSITIES";
  const std::string over = "1" + std::string(40, ' ') +
                           "MOLECULAR NUMBER DENSITIES / PARTITION FUNCTIONS";
  EXPECT_EQ(rows[3], densities);
  EXPECT_EQ(rows[4],
            "             1.00        1.01        2.00        2.01"
            "      100.00      101.00        1.00        1.00"
            "        1.00        1.00");
  EXPECT_EQ(rows[7], densities);
  // The last block shows the two species left and the empty slots.
  EXPECT_EQ(rows[8],
            "             1.00        1.00        0.00        0.00"
            "        0.00        0.00        0.00        0.00"
            "        0.00        0.00");
  EXPECT_EQ(rows[10].substr(0, 5), "    2");
  std::string empty_slots;
  for (int i = 0; i < 8; ++i) empty_slots += "   0.000E+00";
  EXPECT_EQ(rows[10].substr(5 + 2 * 12), empty_slots);
  EXPECT_EQ(rows[11], over);
  EXPECT_EQ(rows[15], over);
}

// ---- the equilibrium on values --------------------------------------------

TEST(MoleculeEquilibriumConstant, FormAndCutOff) {
  const std::array<double, 7> e{4.478, 30.0, 1e-4, 2e-8, 3e-12, 4e-16, 5e-20};
  const double t = 4000, tkev = 8.6171e-5 * t, tlog = std::log(t);
  const double want =
      std::exp(4.478 / tkev - 30.0 + 1e-4 * t - 2e-8 * t * t +
               3e-12 * t * t * t - 4e-16 * std::pow(t, 4) +
               5e-20 * std::pow(t, 5) - 1.5 * (3 - 2 * 1 - 1) * tlog);
  EXPECT_NEAR(molecule_equilibrium_constant(e, 3, 1, t, tkev, tlog) / want, 1.0,
              1e-13);
  // ncomp - 2 ion - 1: a diatomic molecule T^-1.5, a molecular ion T^+1.5.
  const double k2 = molecule_equilibrium_constant(e, 2, 0, t, tkev, tlog);
  const double k3 = molecule_equilibrium_constant(e, 3, 1, t, tkev, tlog);
  EXPECT_NEAR(k3 / k2, std::pow(t, 1.5), 1e-9 * std::pow(t, 1.5));
  EXPECT_GT(
      molecule_equilibrium_constant(e, 2, 0, 10000, 0.86171, std::log(1e4)),
      0.0);
  EXPECT_EQ(molecule_equilibrium_constant(e, 2, 0, 10000.5, 0.86171,
                                          std::log(10000.5)),
            0.0);
}

}  // namespace

namespace {

// The demo list (63 species, 20 equations) on the solar demo model: every
// depth converges, and the solution keeps the particle count p / kT, each
// element's share of the nuclei and the charge.
TEST_F(NmolecTest, DemoListOnTheSolarModelKeepsWhatItConserves) {
  eos_test::solar_abundances();
  eos_test::set_demo_model();
  eos_test::set_molecule_list(
      eos_test::read_molecule_list(test_support::read_file(
          std::string(SOURCE_DIR) + "/examples/molecules.lst")));
  ASSERT_EQ(xnmol.nummol, 63);
  ASSERT_EQ(ifequa.nequa, 20);
  nmolec();
  const int nequa = ifequa.nequa;
  double worst = 0.0;
  for (int at = 0; at < rhox.nrhox; ++at) {
    SCOPED_TRACE(at + 1);
    double particles = state.xne[at], charge = 0.0;
    std::vector<double> nuclei(nequa + 1, 0.0);
    for (int jmol = 1; jmol <= xnmol.nummol; ++jmol) {
      const double n = xnmol.xnmol[jmol - 1][at];
      particles += n;
      const SpeciesEntries s = species_entries(ifequa, jmol);
      for (int i = s.first; i < s.first + s.count; ++i) {
        const int k = ifequa.kcomps[i];
        if (k == nequa + 1) {
          charge += n;
        } else if (k == nequa) {
          charge -= n;
        } else {
          nuclei[k] += n;
        }
      }
    }
    // Converged to relative corrections of 1e-3 at most, the last one
    // perhaps damped.
    auto check = [&](double got, double want) {
      EXPECT_LT(relative(got, want), 1e-3);
      worst = std::max(worst, relative(got, want));
    };
    check(particles, state.p[at] / temp.tk[at]);
    check(charge, state.xne[at]);
    for (int k = 2; k < nequa; ++k) {
      check(nuclei[k],
            elem.xabund[ifequa.idequa[k - 1] - 1] * state.xnatom[at]);
    }
  }
  RecordProperty("worst_relative_residual", ::testing::PrintToString(worst));
}

}  // namespace
