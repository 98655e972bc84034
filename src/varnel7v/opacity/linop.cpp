/*
 * Reads the opacity-distribution file forward and turns one sub-step of the current wavelength
 * interval into line absorption at every depth. linop keys the table positions and bilinear
 * weights on temp.itemp. When itemp changes it recomputes them with odf_position, rewinds the file
 * and forgets the record it holds. It then reads records until one ends beyond the current
 * wavelength, and odf_interpolate exponentiates the weighted blend of the stored log10 values. The
 * scattering and extra-source entry points do nothing.
 */
#include "varnel7v/opacity/linop.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "common/binary_io.h"
#include "common/units.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {
namespace {

// linop divides temp.tlog by ln 10 to get log10 T. odf_position scales the weights by ln 10 so
// that exp of the blend gives 10 to the interpolated log10 opacity.
constexpr double tenlog = constants::ln10;

std::string odf_file() {
  return "unit " + std::to_string(odf_unit) + ", file " +
         common::bound_file_name(odf_unit);
}

[[noreturn]] void refuse_step(std::int32_t n) {
  char line[64];
  std::snprintf(line, sizeof line, " BAD OPACITY STEP %d", n);
  common::write_text_record(listing_unit, line);
  common::error_stop("opacity-distribution step " + std::to_string(n) +
                     " outside 1.." + std::to_string(odf_nsteps));
}

[[noreturn]] void no_record(double wave) {
  char value[32];
  std::snprintf(value, sizeof value, "%.8g", wave);
  common::write_text_record(
      listing_unit, std::string(" NO OPACITY DISTRIBUTION FOR WAVELENGTH ") +
                        value);
  common::error_stop(std::string("no opacity-distribution record for "
                                 "wavelength ") +
                     value + " nm (" + odf_file() + ")");
}

// The file is opened explicitly before its first rewind, so that a missing
// file is a failure of the unit layer and not an empty file made by an
// implicit open; later models only rewind it.
void rewind_odf() {
  if (!common::unit_connected(odf_unit)) {
    common::OpenMode mode;
    mode.status = common::Status::existing;
    mode.read_only = true;
    common::open_unit(odf_unit, common::Form::binary, mode);
  }
  common::rewind_unit(odf_unit);
}

void read_odf_record(OdfRecord& record) {
  // The three nested arrays are read as one run of 2610 values (10 x 29 x 9). The static_assert
  // that OdfRecord is 20896 bytes pins down that layout.
  std::span<double> steps(&record.steps[0][0][0],
                          odf_nsteps * odf_nt * odf_nne);
  common::read_binary(odf_unit, record.wlbeg, record.wlend, steps);
}

}  // namespace

void odf_position(double tl, double xnelog, std::int32_t& it,
                  std::int32_t& ine, double& co1, double& co2, double& co3,
                  double& co4) {
  // The search starts at node 2 so that it - 1 is always a valid lower node. For example, tl =
  // 3.70 first falls below 3.72, node 7, so it = 7 and x = (3.70 - 3.68) / 0.04 = 0.5.
  it = odf_nt;
  for (int i = 2; i <= odf_nt; ++i) {
    if (tl < odf_log_t[i - 1]) {
      it = i;
      break;
    }
  }
  // The electron-density nodes decrease, hence the test is "above". For example, xnelog = 14.5
  // first exceeds node 4 (14.0), so ine = 4 and y = (14.5 - 15) / (14 - 15) = 0.5.
  ine = odf_nne;
  for (int i = 2; i <= odf_nne; ++i) {
    if (xnelog > odf_log_ne[i - 1]) {
      ine = i;
      break;
    }
  }
  // Outside the grid the fractions leave 0..1. For example, tl = 3.40 gives it = 2 and x = -2, a
  // linear extrapolation.
  const double x = (tl - odf_log_t[it - 2]) / (odf_log_t[it - 1] - odf_log_t[it - 2]);
  const double y =
      (xnelog - odf_log_ne[ine - 2]) / (odf_log_ne[ine - 1] - odf_log_ne[ine - 2]);
  co1 = (1.0 - x) * (1.0 - y) * tenlog;
  co2 = (1.0 - x) * y * tenlog;
  co3 = x * (1.0 - y) * tenlog;
  co4 = x * y * tenlog;
}

void odf_interpolate(const OdfRecord& record, std::int32_t n,
                     const OdfWeights& w, int nrhox, depth_array& alines) {
  // The sub-step's 29 x 9 values, electron-density node fastest; the lower
  // corner (it - 1, ine - 1) of depth j's cell, then its neighbours.
  const double* s = &record.steps[n - 1][0][0];
  for (int j = 0; j < nrhox; ++j) {
    // Index it - 2, ine - 2 is the lower corner. c[1] is the next density node, paired with y, and
    // c[odf_nne] is the next temperature node, paired with x.
    const double* c = s + odf_nne * (w.itj[j] - 2) + (w.inej[j] - 2);
    alines[j] = std::exp(w.co1[j] * c[0] + w.co2[j] * c[1] + w.co3[j] * c[odf_nne] +
                         w.co4[j] * c[odf_nne + 1]);
  }
}

void linop(std::int32_t n, std::int32_t& nsteps, double& stepwt) {
  // The step number is checked before the cache is touched.
  if (n < 1 || n > odf_nsteps) refuse_step(n);
  LinopCache& c = linop_cache;
  if (!c.filled || c.itemp1 != temp.itemp) {
    c.itemp1 = temp.itemp;
    c.filled = true;
    OdfWeights& w = c.weights;
    for (int j = 0; j < detail::depth_count(); ++j) {
      odf_position(temp.tlog[j] / tenlog, std::log10(state.xne[j]), w.itj[j],
                   w.inej[j], w.co1[j], w.co2[j], w.co3[j], w.co4[j]);
    }
    rewind_odf();
    // With wlend 0 and no record yet, any wavelength of 0 or more forces at least one read. A
    // negative one reads nothing and stops in no_record.
    c.record.wlend = 0.0;
    c.have_record = false;
  }
  const double wave = constants::c_light_nm / freq.freq;
  // Only forward reads are made. A NaN wavelength fails the test and reads nothing.
  while (wave >= c.record.wlend) {
    read_odf_record(c.record);
    c.have_record = true;
  }
  if (!c.have_record || std::isnan(wave)) no_record(wave);
  nsteps = odf_nsteps;
  stepwt = odf_step_weights[n - 1];
  odf_interpolate(c.record, n, c.weights, detail::depth_count(), ops.alines);
}

void linsop(std::int32_t, std::int32_t&, double&) {}
void xlinop() {}
void xlisop() {}
void xconop() {}
void xsop() {}

}  // namespace varnel7v
