// The model listing line by line from hand-set records: the spectrum table
// of flux and intensity points with and without opacity steps, the
// per-solution tables, the tables of the end of an iteration, and the
// surface-spectrum cards of the punch file.
#include "varnel7v/iteration/putout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hand_model.h"
#include "iteration_fixture.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/height.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/put.h"
#include "varnel7v/records/taushj.h"

namespace {

using iteration_test::IterationTest;
using namespace varnel7v;

const std::string page = "1\n\n\n\n\n";
const std::string title80 =
    "TITLE THREE-DEPTH TEST MODEL" + std::string(52, ' ') + "\n";
const std::string flux_heading =
    page +
    "          WAVE       HLAMBDA       LOG H       MAG          FREQUENCY"
    "        HNU          LOG H       MAG          TAUONE TAUNU\n";
const std::string intensity_heading =
    page +
    "          WAVE     FREQUENCY   TAUONE TAUNU   MU  INTENSITY    MU  "
    "INTENSITY    MU  INTENSITY    MU  INTENSITY    MU  INTENSITY \n";

// One frequency point of 1e15 Hz (299.792 nm), point number 7 of the set,
// whose optical depth first exceeds 1 at depth 2 and ends at 30.
void set_point(int print_level, int punch_level = 0) {
  iteration_test::set_hand_model();
  iter.iter = 1;
  iter.ifprnt[0] = print_level;
  iter.ifpnch[0] = punch_level;
  freset.nulo = 7;
  freset.nuhi = 7;
  freq.freq = 1e15;
  taushj.taunu[0] = 0.5;
  taushj.taunu[1] = 2.0;
  taushj.taunu[2] = 30.0;
}

// A point solved in one step, then a point solved in `weights.size()`
// opacity steps of flux hnus (continuum flux 3e-5).
void solve_in_one_step(double hnu) {
  putout(2);
  taushj.hnu[0] = hnu;
  put.put = 1.0;
  put.iput = 1;
  putout(3);
  putout(4);
}

void solve_in_steps(const std::vector<double>& weights,
                    const std::vector<double>& hnus) {
  put.put = 3.0e-5;
  putout(2);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    taushj.hnu[0] = hnus[i];
    put.put = weights[i];
    put.iput = static_cast<int>(weights.size());
    putout(3);
  }
  putout(4);
}

TEST_F(IterationTest, FluxLineOfAPointWithoutSteps) {
  set_point(2);
  putout(1);
  solve_in_one_step(2.5e-5);
  EXPECT_EQ(listing(),
            flux_heading + " \n" +
                "    7    299.792   8.3391E+07     7.92112   -19.803        "
                "1.000000E+15   2.5000E-05    -4.60206    11.505  1.00000     "
                "2  1.48    7\n");
}

TEST_F(IterationTest, StepLinesOfAPointWithOpacitySteps) {
  set_point(2);
  putout(1);
  solve_in_steps({0.25, 0.5, 0.25}, {1.5e-5, 2.4e-5, 3.0e-5});
  const std::string step(61, ' ');
  EXPECT_EQ(listing(),
            flux_heading + "0\n" + step +
                "0.25000000   1.5000E-05    -4.82391    12.060  0.50000     2"
                "  1.48\n" +
                step +
                "0.50000000   2.4000E-05    -4.61979    11.549  0.80000     2"
                "  1.48\n" +
                step +
                "0.25000000   3.0000E-05    -4.52288    11.307  1.00000     2"
                "  1.48\n" +
                " \n"
                "    7    299.792   7.7554E+07     7.88960   -19.724        "
                "1.000000E+15   2.3250E-05    -4.63358    11.584  0.77500     "
                "0  0.00    7\n");
}

TEST_F(IterationTest, PrintLevelOneListsOnlyTheHeadingOfPointsWithSteps) {
  set_point(1);
  putout(1);
  solve_in_steps({0.5, 0.5}, {1.5e-5, 3.0e-5});
  putout(2);  // a second point lists nothing more
  solve_in_steps({0.5, 0.5}, {1.5e-5, 3.0e-5});
  EXPECT_EQ(listing(), flux_heading);
  set_point(0);
  putout(1);
  solve_in_steps({0.5, 0.5}, {1.5e-5, 3.0e-5});
  EXPECT_EQ(listing(), "");
}

TEST_F(IterationTest, ZeroFluxIsListedAsTenToTheMinusThirty) {
  set_point(2);
  putout(1);
  solve_in_one_step(0.0);
  const std::string text = listing();
  EXPECT_NE(text.find("1.000000E+15   1.0000E-30   -30.00000    75.000"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    7    299.792   3.3356E-18   -17.47682    43.692"),
            std::string::npos)
      << text;
}

// A point without opacity steps is its own continuum, also when its flux
// is 0: the residual is 1 on its flux line and its FLUX card (not 0 / 0).
TEST_F(IterationTest, ZeroFluxOfAPointWithoutStepsHasTheResidualOne) {
  set_point(2, 2);
  putout(1);
  solve_in_one_step(0.0);
  EXPECT_EQ(listing(),
            flux_heading + " \n" +
                "    7    299.792   3.3356E-18   -17.47682    43.692        "
                "1.000000E+15   1.0000E-30   -30.00000    75.000  1.00000     "
                "2  1.48    7\n");
  EXPECT_EQ(punched(),
            "TEFF   5777.  GRAVITY 4.44000 NLTE\n" + title80 +
                "FLUX    7   299.79        1.000000E+15   1.0000E-30   "
                "0.0000E+00   1.00000\n"
                "FLUX\n");
}

// A point with opacity steps whose continuum is 0 (of either sign, as
// rounding leaves it): the lines have no flux to take, so every step line,
// the flux line and the FLUX card show the residual 1; a step flux that is
// not positive is listed as 1e-30, as the flux line lists it.
TEST_F(IterationTest, ZeroContinuumOfAPointWithStepsHasTheResidualOne) {
  const std::string step(61, ' ');
  struct Case {
    const char* what;
    double contin;
    std::vector<double> hnus;
    std::string step_lines;
    std::string hnu_columns;  // HNU, LOG H and MAG of the flux line
    std::string card;
  };
  const Case cases[] = {
      {"no flux anywhere",
       0.0,
       {0.0, 0.0},
       step + "0.50000000   1.0000E-30   -30.00000    75.000  1.00000     2"
              "  1.48\n" +
           step + "0.50000000   1.0000E-30   -30.00000    75.000  1.00000"
                  "     2  1.48\n",
       "   1.0000E-30   -30.00000    75.000",
       "FLUX    7   299.79        1.000000E+15   1.0000E-30   0.0000E+00"
       "   1.00000\n"},
      {"a continuum of -0 under steps of a little flux, or less than none",
       -0.0,
       {4.0e-321, -2.0e-30},
       step + "0.50000000   4.0019-321  -320.39773   800.994  1.00000     2"
              "  1.48\n" +
           step + "0.50000000   1.0000E-30   -30.00000    75.000  1.00000"
                  "     2  1.48\n",
       "   1.0000E-30   -30.00000    75.000",
       "FLUX    7   299.79        1.000000E+15   1.0000E-30  -0.0000E+00"
       "   1.00000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::reset_library_state();
    set_point(2, 2);
    putout(1);
    put.put = c.contin;
    putout(2);
    for (const double hnu : c.hnus) {
      taushj.hnu[0] = hnu;
      put.put = 0.5;
      put.iput = 2;
      putout(3);
    }
    putout(4);
    const std::string text = listing();
    EXPECT_NE(text.find("0\n" + c.step_lines + " \n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1.000000E+15" + c.hnu_columns +
                        "  1.00000     0  0.00    7\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(punched(), "TEFF   5777.  GRAVITY 4.44000 NLTE\n" + title80 +
                             c.card + "FLUX\n");
  }
}

// Five directions to a line, further lines indented by 41 columns; a layout
// that ends with a slash after the last item gives an empty record.
TEST_F(IterationTest, IntensityLinesOfUpToTwentyDirections) {
  const std::string head =
      "    7   299.792   1.000000E+15    2  1.48 1.000  1.100E-05 0.950  "
      "1.200E-05 0.900  1.300E-05";
  const std::string rest5 = " 0.850  1.400E-05 0.800  1.500E-05";
  const std::string indent(41, ' ');
  const std::string line2 =
      indent +
      " 0.750  1.600E-05 0.700  1.700E-05 0.650  1.800E-05 0.600  1.900E-05"
      " 0.550  2.000E-05";
  const std::string line3 =
      indent +
      " 0.500  2.100E-05 0.450  2.200E-05 0.400  2.300E-05 0.350  2.400E-05"
      " 0.300  2.500E-05";
  const std::string line4 =
      indent +
      " 0.250  2.600E-05 0.200  2.700E-05 0.150  2.800E-05 0.100  2.900E-05"
      " 0.050  3.000E-05";
  const std::pair<int, std::string> cases[] = {
      {3, head + "\n"},
      {5, head + rest5 + "\n\n"},
      {10, head + rest5 + "\n" + line2 + "\n\n"},
      {20, head + rest5 + "\n" + line2 + "\n" + line3 + "\n" + line4 + "\n"},
  };
  for (const auto& [nmu, lines] : cases) {
    SCOPED_TRACE(nmu);
    test_support::reset_library_state();
    set_point(2);
    if_.ifsurf = 2;
    mus.nmu = nmu;
    for (int k = 1; k <= nmu; ++k) {
      mus.angle[k - 1] = 1 - 0.05 * (k - 1);
      mus.surfi[k - 1] = 1e-5 * (1 + k / 10.0);
    }
    putout(1);
    solve_in_one_step(2.5e-5);
    EXPECT_EQ(listing(), intensity_heading + lines);
  }
}

TEST_F(IterationTest, TransferAndOpacityTablesAfterEverySolution) {
  set_point(3);
  for (int j = 0; j < 3; ++j) {
    abtot.abtot[j] = 0.1 * (j + 1);
    abtot.alpha[j] = 0.01 * (j + 1);
    freq.bnu[j] = 1e-5 * (j + 1);
    taushj.snu[j] = 2e-5 * (j + 1);
    taushj.jnu[j] = 3e-5 * (j + 1);
    taushj.jmins[j] = -4e-6 * (j + 1);
  }
  putout(1);
  solve_in_one_step(2.5e-5);
  const std::string transfer =
      "1\n\n      WAVELENGTH  299.792   FREQUENCY 1.000000E+15\n\n"
      "            RHOX       TAUNU      ABTOT     ALPHA        BNU        SNU"
      "        JNU       JMINS       HNU\n"
      "       1  1.500E-04  5.000E-01  1.000E-01  1.000E-02  1.000E-05  "
      "2.000E-05  3.000E-05 -4.000E-06  2.500E-05\n"
      "       2  2.000E-02  2.000E+00  2.000E-01  2.000E-02  2.000E-05  "
      "4.000E-05  6.000E-05 -8.000E-06  0.000E+00\n"
      "       3  3.000E+00  3.000E+01  3.000E-01  3.000E-02  3.000E-05  "
      "6.000E-05  9.000E-05 -1.200E-05  0.000E+00\n";
  const std::string text = listing();
  ASSERT_EQ(text.substr(0, transfer.size()), transfer);
  EXPECT_EQ(text.substr(transfer.size(), flux_heading.size()), flux_heading);

  // Level 4: log10 of each partial opacity, 0.00 where it is not positive.
  set_point(4);
  for (int j = 0; j < 3; ++j) {
    bhyd.ahyd[j] = 10.0;
    ops.sigel[j] = 0.01 * (j + 1);
    ops.alines[j] = -1.0;
    bhe.ahe1[j] = 1e-20;
  }
  putout(1);
  solve_in_one_step(2.5e-5);
  const std::string zeros = "  0.00  0.00  0.00";
  const std::string opacities =
      "1       AHYD  AH2P AHMIN  SIGH  AHE1 AHE2 AHEMIN SIGHE ACOOL ALUKE AHOT"
      " SIGEL SIGH2 AHLINEALINESSIGLINAXLINE SIGXLAXCONT  SIGX\n"
      "   1    1.00" +
      zeros + "-20.00" + zeros + zeros + " -2.00" + zeros + zeros +
      "  0.00  0.00   1\n"
      "   2    1.00" +
      zeros + "-20.00" + zeros + zeros + " -1.70" + zeros + zeros +
      "  0.00  0.00   2\n"
      "   3    1.00" +
      zeros + "-20.00" + zeros + zeros + " -1.52" + zeros + zeros +
      "  0.00  0.00   3\n";
  EXPECT_EQ(listing().substr(0, opacities.size()), opacities);
}

// The end of an iteration: convection and population tables, the dump of
// the radiation pressure at the top, the model heading and table, in which
// the convective flux has become the fraction of the flux it carries.
class EndOfIteration : public IterationTest {
 protected:
  void SetUp() override {
    IterationTest::SetUp();
    iteration_test::set_hand_model();
    iter.ifpnch[1] = 0;
    flux.flux = 5025261797.423778;
    const double f = flux.flux;
    const double v[][3] = {{12.6, 1651.0, 2.51e5},
                           {0.1, 0.2, 0.3},
                           {0.4, 0.3, 0.2},
                           {0.25, 0.35, 0.45},
                           {6e5, 7e5, 8e5},
                           {-1.0, -2.0, -3.0},
                           {2e8, 3e8, 4e8},
                           {1e7, 2e7, 3e7},
                           {0.0, 1e4, 2e5},
                           {0.0, 0.25 * f, 0.75 * f},
                           {f, 0.75 * f * 1.01, 0.25 * f * 0.99},
                           {2e16, 2e18, 2e20},
                           {1e-3, 2e-3, 3e-3},
                           {0.2, 0.3, 0.4},
                           {1e11, 1e12, 1e13},
                           {1e5, 1e6, 1e7},
                           {1e10, 1e11, 1e12},
                           {1e2, 1e3, 1e4},
                           {1e-5, 1e-4, 1e-3},
                           {1e-8, 1e-7, 3e-7},
                           {0.0, 300.0, 550.0},
                           {0.0, 0.1, 20.0},
                           {1.234, -0.5, 12.3456},
                           {0.1, -0.25, 3.5}};
    for (int j = 0; j < 3; ++j) {
      state.ptotal[j] = v[0][j];
      turbpr.pturb[j] = v[1][j];
      conv.grdadb[j] = v[2][j];
      conv.dltdlp[j] = v[3][j];
      conv.velsnd[j] = v[4][j];
      conv.dlrdlt[j] = v[5][j];
      conv.heatcp[j] = v[6][j];
      conv.hscale[j] = v[7][j];
      conv.vconv[j] = v[8][j];
      conv.flxcnv[j] = v[9][j];
      flux.flxrad[j] = v[10][j];
      state.xnatom[j] = v[11][j];
      pzero.edens[j] = v[12][j];
      pzero.pradk[j] = v[13][j];
      bhyd.xnfph[0][j] = v[14][j];
      bhyd.xnfph[1][j] = v[15][j];
      bhe.xnfphe[0][j] = v[16][j];
      bhe.xnfphe[1][j] = v[17][j];
      bhe.xnfphe[2][j] = v[18][j];
      state.rho[j] = v[19][j];
      height.height[j] = v[20][j];
      abross.tauros[j] = v[21][j];
      flux.flxerr[j] = v[22][j];
      flux.flxdrv[j] = v[23][j];
    }
  }

  static std::string model_heading() {
    return "1\n\n\n\n\n\n TEFF   5777.   LOG G  4.440          "
           "THREE-DEPTH TEST MODEL" +
           std::string(52, ' ') +
           "  ITERATION  2\n"
           "0                                   ELECTRON             "
           "ROSSELAND    HEIGHT   ROSSELAND   FRACTION  RADIATIVE         "
           "PER CENT FLUX\n"
           "       RHOX      TEMP    PRESSURE    NUMBER    DENSITY      MEAN"
           "       (KM)      DEPTH    CONV FLUX  ACCELERATION      ERROR   "
           "DERIV\n";
  }
  static std::string model_rows(const char* fraction2, const char* fraction3) {
    return std::string(
               "  1 1.500E-04   4500.0  1.250E+01  1.200E+10  1.000E-08  "
               "1.000E-03  0.000E+00  0.000E+00  0.000E+00  5.000E-01         "
               "1.234   0.100\n"
               "  2 2.000E-02   5800.0  1.650E+03  3.400E+12  1.000E-07  "
               "2.500E-01  3.000E+02  1.000E-01  ") +
           fraction2 +
           "  7.500E-01        -0.500  -0.250\n"
           "  3 3.000E+00   9000.0  2.500E+05  5.600E+15  3.000E-07  "
           "1.500E+01  5.500E+02  2.000E+01  " +
           fraction3 + "  1.250E+00        12.346   3.500\n";
  }
};

TEST_F(EndOfIteration, TablesOfPrintLevelTwo) {
  putout(5);
  const std::string expected =
      page +
      "       RHOX       PTOTAL     PTURB      GRDADB     DLTDLP     VELSND"
      "     DLRDLT     HEATCP     HSCALE     VCONV      FLXCNV         \n"
      "  1  1.500E-04  1.260E+01  1.000E-01  4.000E-01  2.500E-01  6.000E+05"
      " -1.000E+00  2.000E+08  1.000E+07  0.000E+00  0.000E+00\n"
      "  2  2.000E-02  1.651E+03  2.000E-01  3.000E-01  3.500E-01  7.000E+05"
      " -2.000E+00  3.000E+08  2.000E+07  1.000E+04  1.256E+09\n"
      "  3  3.000E+00  2.510E+05  3.000E-01  2.000E-01  4.500E-01  8.000E+05"
      " -3.000E+00  4.000E+08  3.000E+07  2.000E+05  3.769E+09\n"
      "0" +
      std::string(108, ' ') + "FLUX  5.0253E+09\n" + page +
      "      XNATOM      EDENS      PRADK     XNFPH1     XNFPH2     XNFPHE1"
      "    XNFPHE2    XNFPHE3     VTURB                                \n"
      "  1  2.000E+16  1.000E-03  2.000E-01  1.000E+11  1.000E+05  1.000E+10"
      "  1.000E+02  1.000E-05  1.500E+05\n"
      "  2  2.000E+18  2.000E-03  3.000E-01  1.000E+12  1.000E+06  1.000E+11"
      "  1.000E+03  1.000E-04  1.500E+05\n"
      "  3  2.000E+20  3.000E-03  4.000E-01  1.000E+13  1.000E+07  1.000E+12"
      "  1.000E+04  1.000E-03  2.000E+05\n"
      "0PRADK0  1.2340E-01\n" +
      model_heading() + model_rows("2.481E-01", "7.519E-01");
  EXPECT_EQ(listing(), expected);
  // The fraction stays in the record; the radiative flux is untouched.
  EXPECT_NEAR(conv.flxcnv[1], 0.25 / (0.25 + 0.75 * 1.01), 1e-15);
  EXPECT_EQ(flux.flxrad[1], 0.75 * flux.flux * 1.01);
}

TEST_F(EndOfIteration, PrintLevelOneWithoutCorrection) {
  iter.ifprnt[1] = 1;
  if_.ifcorr = 0;
  putout(5);
  EXPECT_EQ(listing(), model_heading() + model_rows("2.500E-01", "7.500E-01"));
  // Without the correction the radiative flux is the flux less convection.
  EXPECT_EQ(flux.flxrad[1], flux.flux - 0.25 * flux.flux);
}

TEST_F(EndOfIteration, PrintLevelZeroListsNothingAndChangesNothing) {
  iter.ifprnt[1] = 0;
  if_.ifcorr = 0;
  const double flxcnv = conv.flxcnv[1];
  putout(5);
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(conv.flxcnv[1], flxcnv);
  EXPECT_EQ(punched(), "");
  // The punch plan alone still punches the deck.
  iter.ifpnch[1] = 1;
  putout(5);
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(punched().substr(0, 32), "TEFF   5777. GRAVITY 4.440 NLTE\n");
}

// The surface spectrum on the punch file: its heading at the start of the
// iteration, a FLUX card per point and the closing card after the last.
TEST_F(IterationTest, SurfaceSpectrumCards) {
  set_point(2, 2);
  freset.nulo = 6;
  freset.nuhi = 8;
  putout(1);
  solve_in_one_step(2.5e-5);
  solve_in_steps({0.25, 0.5, 0.25}, {1.5e-5, 2.4e-5, 3.0e-5});
  solve_in_one_step(-1.0);
  EXPECT_EQ(
      punched(),
      "TEFF   5777.  GRAVITY 4.44000 NLTE\n" + title80 +
          "FLUX    6   299.79        1.000000E+15   2.5000E-05   2.5000E-05"
          "   1.00000\n"
          "FLUX    7   299.79        1.000000E+15   2.3250E-05   3.0000E-05"
          "   0.77500\n"
          "FLUX    8   299.79        1.000000E+15   1.0000E-30  -1.0000E+00"
          "   1.00000\n"
          "FLUX\n");
}

// INTENSITY cards: three directions on the first card and five on each
// further one; an empty card where the layout ends with a slash; no closing
// card.  A print level of 1 punches the heading but no spectrum cards.
TEST_F(IterationTest, IntensityCards) {
  const std::string first =
      "INTENSITY   1.000000D+15 1.00 1.1000E-05 0.95 1.2000E-05 0.90 "
      "1.3000E-05\n";
  const std::string second =
      " 0.85 1.4000E-05 0.80 1.5000E-05 0.75 1.6000E-05 0.70 1.7000E-05"
      " 0.65 1.8000E-05\n";
  const std::string rest =
      " 0.60 1.9000E-05 0.55 2.0000E-05 0.50 2.1000E-05 0.45 2.2000E-05"
      " 0.40 2.3000E-05\n"
      " 0.35 2.4000E-05 0.30 2.5000E-05 0.25 2.6000E-05 0.20 2.7000E-05"
      " 0.15 2.8000E-05\n"
      " 0.10 2.9000E-05 0.05 3.0000E-05\n";
  const std::string heading = "TEFF   5777.  GRAVITY 4.44000 NLTE\n" + title80;
  struct Case {
    int nmu;
    int print_level;
    std::string cards;
  };
  const Case cases[] = {
      {3, 2, heading + first + "\n"},
      {8, 2, heading + first + second},
      {20, 2, heading + first + second + rest},
      {20, 1, heading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nmu);
    test_support::reset_library_state();
    set_point(c.print_level, 2);
    if_.ifsurf = 2;
    mus.nmu = c.nmu;
    for (int k = 1; k <= c.nmu; ++k) {
      mus.angle[k - 1] = 1 - 0.05 * (k - 1);
      mus.surfi[k - 1] = 1e-5 * (1 + k / 10.0);
    }
    putout(1);
    solve_in_one_step(2.5e-5);
    EXPECT_EQ(punched(), c.cards);
  }
}

}  // namespace
