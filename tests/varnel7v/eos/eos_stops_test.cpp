// Every stop of the electron density, the molecular equilibrium and the
// population front end: the message on the listing, one line on standard
// error and a non-zero exit status.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "eos_fixture.h"
#include "molecule_list.h"
#include "varnel7v/eos/nelect.h"
#include "varnel7v/eos/nmolec.h"
#include "varnel7v/eos/pops.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"

namespace {

using namespace varnel7v;
using eos_test::EosTest;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Hydrogen, helium, their ions, H- and H2 (illustrative constants).
void hydrogen_list() {
  // Codes are read as element plus stage in hundredths, as the requests below show: 1.02 is stage
  // 3 of element 1 and 26.10 is stage 11 of element 26; only the two molecule entries carry
  // constants.
  eos_test::set_molecule_list({{1.0},
                               {1.01},
                               {2.0},
                               {2.01},
                               {100.0, {0.754, 36.807}},
                               {101.0, {4.478, 46.3, 1.4e-3, 3.5e-7}}});
}

// A population request into `columns` columns.
std::function<void()> request(double code, int mode, int columns = 10) {
  // Captured by value, because the lambda is kept in the stop table and runs later, inside the
  // death test, after this call has returned.
  return [=] {
    // The column count is how many depth arrays pops receives; the "too few columns" cases pass 1
    // or 2 where the listing says 2 or 3 are needed.
    std::vector<depth_array> number(columns);
    pops(code, mode, number);
  };
}

// One stop case: setup runs after the common reset and model, and action must end the process.
struct Stop {
  const char* what;
  std::function<void()> setup;
  std::function<void()> action;
  // Only compared with the final bytes of the listing, so whatever was written before the stop is
  // ignored.
  std::string listing;  // the end of the listing
  // Passed to EXPECT_EXIT as a regular expression that only needs to occur somewhere in standard
  // error, so a fragment of the line is enough.
  const char* reason;   // on standard error
};

TEST_F(EosTest, StopsWithTheirMessages) {
  auto nothing = [] {};
  // Molecules on without pressure; used where the stage limit and the column count must still be
  // checked on that route.
  auto molecules_on = [] {
    if_.ifmol = 1;
    if_.ifpres = 0;
  };
  const Stop stops[] = {
      // The electron density: a gas of iron alone, so hot that every
      // nucleus gives three electrons, swings between half and all of the
      // particles.
      {"electron density swinging",
       [] {
         // Iron alone: index 25 is Z = 26, and wtmole is set to its mass so the mean mass per
         // nucleus matches the single element.
         elem.xabund.fill(0.0);
         elem.xabund[25] = 1.0;
         elem.wtmole = elem.atmass[25];
         eos_test::set_model({{2e5, 1e2}});
       },
       nelect, " XNE DOES NOT CONVERGE\n",
       "electron density does not converge at depth 1 within 200 passes"},
      // The molecular equilibrium.
      {"molecules without a list", nothing, nmolec,
       " NMOLEC: NO MOLECULE LIST\n",
       "molecules are on, but no molecule list with an element"},
      {"an empty list", [] { eos_test::set_molecule_list({}); }, nmolec,
       " NMOLEC: NO MOLECULE LIST\n", "no molecule list with an element"},
      {"a zero departure coefficient",
       [] {
         hydrogen_list();
         // Indices are [level - 1][depth - 1], so this is level 1 at depth 2, the depth the
         // expected message names.
         bhyd.bhyd[0][1] = 0.0;
       },
       nmolec,
       " NMOLEC: DEPARTURE COEFFICIENT  0.000E+00 OF H I  LEVEL 1 AT DEPTH  "
       "2\n",
       "departure coefficient of H I level 1 at depth 2 is not positive"},
      {"a negative departure coefficient",
       [] {
         eos_test::set_molecule_list({{1.0}, {1.01}, {12.0}, {12.01}});
         // Magnesium at 12.0 is in the list so that its level 1 at depth 1 is read.
         bmg.bmg1[0][0] = -0.5;
       },
       nmolec,
       " NMOLEC: DEPARTURE COEFFICIENT -5.000E-01 OF MG I LEVEL 1 AT DEPTH  "
       "1\n",
       "departure coefficient of MG I level 1 at depth 1"},
      {"a departure coefficient that is no number",
       [] {
         hydrogen_list();
         // Depth index 2 is depth 3; NaN fails the positive and finite check and prints as NaN.
         bhyd.bhyd[0][2] = nan;
       },
       nmolec,
       " NMOLEC: DEPARTURE COEFFICIENT        NaN OF H I  LEVEL 1 AT DEPTH  "
       "3\n",
       "level 1 at depth 3 is not positive and finite"},
      {"a zero pressure below the top",
       [] {
         eos_test::set_molecule_list(
             {{1.0}, {2.0}, {101.0, {4.478, 46.3, 1.4e-3, 3.5e-7}}});
         // Replaces the common model's second layer with 4000 K and zero pressure, leaving depths
         // 1 and 3 as set.
         eos_test::set_depth(2, 4000, 0.0);
       },
       nmolec, " NMOLEC: NOT FINITE AT DEPTH  2\n",
       "at depth 2 gives a density that is not a finite positive number"},
      {"too cold to converge: 100 K",
       [] {
         hydrogen_list();
         // Only depth 3 is made too cold, so the first two depths are solved before the stop.
         eos_test::set_depth(3, 100, 1e4);
       },
       nmolec, " NMOLEC: NO CONVERGENCE AT DEPTH  3\n",
       "does not converge at depth 3 within 200 passes"},
      // The population front end.
      {"mode 0", nothing, request(1.0, 0), " POPS: NO MODE 0\n",
       "population request in mode 0"},
      {"mode 5", nothing, request(1.0, 5), " POPS: NO MODE 5\n", "mode 5"},
      {"mode 10", nothing, request(1.0, 10), " POPS: NO MODE 10\n", "mode 10"},
      {"mode 15", nothing, request(26.0, 15), " POPS: NO MODE 15\n", "mode 15"},
      {"a code below 1", nothing, request(0.5, 1),
       " POPS: NO SPECIES  5.0000E-01\n",
       "species code 0.50, which names no element"},
      {"a negative code", nothing, request(-26.0, 1),
       " POPS: NO SPECIES -2.6000E+01\n", "species code -26.00"},
      {"a code that is no number", nothing, request(nan, 2),
       " POPS: NO SPECIES         NaN\n", "species code nan"},
      {"a third stage of hydrogen", nothing, request(1.02, 1),
       " POPS: STAGE 3 OF ELEMENT 1, WHICH HAS 2\n",
       "stage 3 of element 1, which has 2"},
      {"an eleventh stage of iron", nothing, request(26.10, 12),
       " POPS: STAGE 11 OF ELEMENT 26, WHICH HAS 10\n",
       "stage 11 of element 26"},
      {"a fourth stage of barium, molecules on", molecules_on,
       request(56.03, 2), " POPS: STAGE 4 OF ELEMENT 56, WHICH HAS 3\n",
       "stage 4 of element 56"},
      {"a molecule with molecules off", nothing, request(106.0, 11),
       "1MOLECULES OFF\n", "molecule 106.00 while molecules are off"},
      {"too few columns", nothing, request(26.01, 11, 1),
       " POPS: 2 COLUMNS NEEDED\n", "given 1 columns for 2"},
      {"too few columns for mode 14, molecules on", molecules_on,
       request(6.02, 14, 2), " POPS: 3 COLUMNS NEEDED\n",
       "given 2 columns for 3"},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.what);
    // Removes the previous case's file so the tail read below belongs to this case alone.
    std::filesystem::remove("listing");
    test_support::reset_library_state();
    eos_test::hydrogen_helium();
    eos_test::set_model({{5000, 1e3}, {5500, 1e4}, {6000, 1e5}});
    iter.numits = 2;  // no tables
    s.setup();
    // The action runs in a child process; the parent reads the listing that the child wrote to the
    // shared file afterwards.
    EXPECT_EXIT(s.action(),
                ::testing::ExitedWithCode(common::exit_program_stop), s.reason);
    // listing() closes unit 6 first so that buffered output is in the file before it is read.
    const std::string out = listing();
    // Guards the substr below: a listing shorter than the expected tail would make the start
    // offset wrap and substr throw.
    ASSERT_GE(out.size(), s.listing.size());
    EXPECT_EQ(out.substr(out.size() - s.listing.size()), s.listing);
  }
}

}  // namespace
