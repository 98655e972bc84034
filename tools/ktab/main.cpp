// ktab_generator <data dir> <output .cpp>
//
// Computes the Rosseland-mean opacity table on the grid of
// varnel7v/input/ktab_table.h, reports its agreement with the reference
// values, corrects it onto them and writes the table source.  <data dir> is
// the folder holding opacity/ and atomic-levels/ of the public reference data.
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>

#include "anchors.h"
#include "correction.h"
#include "opacity_physics/gaunt_ff.h"
#include "opacity_physics/hminus.h"
#include "opacity.h"
#include "saha.h"
#include "table_writer.h"

namespace {

using namespace ktab_gen;
using varnel7v::ktab_logp;
using varnel7v::ktab_logt;
using varnel7v::ktab_np;
using varnel7v::ktab_nt;

// Builds the table as 1000 log10 kappa_R (millidex), indexed [pressure][temperature]. Donors,
// Gaunt and H- data are read once. The opacity coefficients and the level sums are formed once per
// temperature column and reused for every pressure in it. Example: kappa_R = 0.02 cm^2/g is stored
// as 1000 * log10(0.02) = -1699.0.
Field compute_table(const std::string& data_dir) {
  const std::vector<Donor> donors = load_donors(data_dir);
  const FreeFreeGaunt gaunt(data_dir);
  const HMinusBoundFree hminus(data_dir);
  Field table{};
  for (int it = 0; it < ktab_nt; ++it) {
    const double t = std::pow(10.0, ktab_logt[it]);
    const ContinuumOpacity opacity(t, donors, gaunt, hminus);
    const IonizationBalance balance(donors, t);
    for (int ip = 0; ip < ktab_np; ++ip) {
      const Gas gas = balance.solve(std::pow(10.0, ktab_logp[ip]));
      table[ip][it] = 1000.0 * std::log10(opacity.rosseland_mean(gas));
    }
  }
  return table;
}

// Agreement of the computed table with the reference values, in dex.
std::string compare(const Field& computed) {
  double sum2 = 0.0, worst = 0.0;
  Anchor at{};
  std::ostringstream rows;
  const std::vector<Anchor> all = anchors();
  for (const Anchor& a : all) {
    // Millidex back to dex: computed -1699.0 against reference -1700 gives d = +0.001.
    const double d = (computed[a.ip][a.it] - a.value) / 1000.0;
    sum2 += d * d;
    // worst keeps its sign so the report shows the direction; on equal magnitudes the earlier
    // anchor stays.
    if (std::fabs(d) > std::fabs(worst)) {
      worst = d;
      at = a;
    }
  }
  char line[200];
  std::snprintf(line, sizeof line,
                "Before correction, computed minus reference over the %zu reference\n"
                "values: RMS %.3f dex, largest %+.3f dex at log T = %.3f, log P = %.2f.\n",
                all.size(), std::sqrt(sum2 / all.size()), worst,
                ktab_logt[at.it], ktab_logp[at.ip]);
  return line;
}

void print_deviations(const Field& computed) {
  std::printf("computed - reference (millidex) at the reference values:\n");
  for (const Anchor& a : anchors())
    std::printf("  log T %.3f  log P %5.2f  ref %6d  computed %8.1f  dev %+7.1f\n",
                ktab_logt[a.it], ktab_logp[a.ip], a.value, computed[a.ip][a.it],
                computed[a.ip][a.it] - a.value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <data dir> <output .cpp>\n", argv[0]);
    return 2;
  }
  try {
    // The deviations and the summary describe the uncorrected table, and the same summary text is
    // quoted by write_table in the generated file.
    const Field computed = compute_table(argv[1]);
    print_deviations(computed);
    const std::string summary = compare(computed);
    std::printf("%s", summary.c_str());
    // The residual field is added before rounding to int32 millidex. After that, every anchor must
    // equal its reference exactly, or the program exits with 1 and writes no file.
    const Field residual = residual_field(computed);
    Table table{};
    for (int ip = 0; ip < ktab_np; ++ip)
      for (int it = 0; it < ktab_nt; ++it)
        table[ip][it] = static_cast<std::int32_t>(
            std::lround(computed[ip][it] + residual[ip][it]));
    for (const Anchor& a : anchors())
      if (table[a.ip][a.it] != a.value) {
        std::fprintf(stderr, "reference value not reproduced at it=%d ip=%d\n",
                     a.it, a.ip);
        return 1;
      }
    write_table(argv[2], table, summary);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ktab_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
