/*
 * Takes a prepared run's range and lines into a recipe. The first record of the parameter file
 * must be the 2848-byte run-parameter record; its range, resolving power, air/vacuum flag,
 * turbulent velocity and linout replace the recipe's. Each 224-byte record of the lines file
 * becomes a Voigt line whose strength scales with its gf and whose Doppler width follows from the
 * given velocity, and it keeps the record itself. The number of records read must equal the count
 * in the parameter record.
 */
#include "run_lines.h"

#include <algorithm>
#include <cmath>

#include "record_reader.h"

namespace synthfix {

namespace {

// Offsets in the run-parameter record's payload.
constexpr std::size_t parameters_bytes = 2848;
constexpr std::size_t at_nlines = 0, at_ifvac = 8, at_turbv = 20,
                      at_wlbeg = 2800, at_wlend = 2808, at_resolu = 2816,
                      at_linout = 2844;
// Offsets in the 224-byte line record.
constexpr std::size_t line_bytes = 224;
constexpr std::size_t at_wlvac = 88, at_center = 96, at_gflog = 156;

constexpr double light_kms = 299792.458;

}  // namespace

void add_run_lines(Recipe& r, const RunLinesRecipe& run) {
  // Only the first record is read; the temporary reader closes its file at the end of this
  // statement.
  const auto parameters = RecordReader(run.parameters_path).next();
  if (!parameters || parameters->size() != parameters_bytes)
    fail(run.parameters_path + ": not a run-parameter record");
  const std::vector<unsigned char>& p = *parameters;
  r.wlbeg = get_f64(p, at_wlbeg);
  r.wlend = get_f64(p, at_wlend);
  r.resolu = get_f64(p, at_resolu);
  r.ifvac = get_i32(p, at_ifvac);
  r.turbv = get_f32(p, at_turbv);
  r.linout = get_i32(p, at_linout);
  if (r.linout < 0)
    fail("the run keeps no line records (linout < 0): nothing to read from " +
         run.lines_path);

  RecordReader lines(run.lines_path);
  std::int32_t count = 0;
  while (auto record = lines.next()) {
    if (record->size() != line_bytes)
      fail(run.lines_path + ": a record is not a 224-byte line record");
    Line line;
    line.wlvac = get_f64(*record, at_wlvac);
    // The gf value is 10 to the stored log gf: log gf -1 with ETA_PER_GF 2 gives eta 0.2.
    line.eta = run.eta_per_gf * std::pow(10.0, get_f32(*record, at_gflog));
    line.profile = Profile::voigt;
    // Width from velocity: a 500 nm line at 3 km/s gives 500 x 3 / 299792.458, about 0.005 nm.
    line.width = line.wlvac * run.doppler_kms / light_kms;
    line.damping = run.damping;
    line.record = std::move(*record);
    // The spectrum program fills the two line-centre values itself.
    std::fill(line.record.begin() + at_center,
              line.record.begin() + at_center + 16, 0);
    r.lines.push_back(std::move(line));
    ++count;
  }
  // Checked only after every record has been read, so a damaged record is reported before a count
  // mismatch.
  if (count != get_i32(p, at_nlines))
    fail(run.lines_path + " holds " + std::to_string(count) +
         " line records, the run-parameter record counts " +
         std::to_string(get_i32(p, at_nlines)));
}

}  // namespace synthfix
