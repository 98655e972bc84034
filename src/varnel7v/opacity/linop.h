// Line opacity from opacity distributions, and the extra line and continuum
// sources.
//
// Inside each wavelength interval of an opacity-distribution (ODF) file the
// line opacity is represented by 10 sub-steps of fixed weight: the model
// iteration solves the transfer once per sub-step and adds the results with
// the weights.  The file (unit 9 of the model iteration, binary, made outside
// the library) holds one record per interval, in increasing wavelength:
//
//   offset  item                 type
//   0       wlbeg                binary64   start of the interval (nm)
//   8       wlend                binary64   end of the interval (nm)
//   16      steps(9, 29, 10)     binary64   log10 line absorption per gram
//                                           (cm2 g-1)
//
// 20896 bytes of payload, framed like every binary record.  Element
// (ine, it, n) lies at offset 16 + 8 ((ine-1) + 9 (it-1) + 261 (n-1)):
// ine = 1..9 the electron-density node (odf_log_ne), it = 1..29 the
// temperature node (odf_log_t), n = 1..10 the sub-step, strongest first.
// README.md tells how to make one.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"
#include "varnel7v/records/limits.h"

namespace varnel7v {

inline constexpr int odf_nt = 29;     // temperature nodes
inline constexpr int odf_nne = 9;     // electron-density nodes
inline constexpr int odf_nsteps = 10; // sub-steps per interval

// log10 T nodes (T in K): 3.48 to 4.00 by 0.04, 4.05 to 4.50 by 0.05,
// 4.6 to 5.0 by 0.1.
inline constexpr std::array<double, odf_nt> odf_log_t{
    3.48, 3.52, 3.56, 3.60, 3.64, 3.68, 3.72, 3.76, 3.80, 3.84,
    3.88, 3.92, 3.96, 4.00, 4.05, 4.10, 4.15, 4.20, 4.25, 4.30,
    4.35, 4.40, 4.45, 4.50, 4.6,  4.7,  4.8,  4.9,  5.0};

// log10 electron density nodes (cm-3), decreasing.
inline constexpr std::array<double, odf_nne> odf_log_ne{17.0, 16.0, 15.0, 14.0, 13.0,
                                                        12.0, 11.0, 10.0, 9.0};

// Weights of the sub-steps: the binary32 values of 1/60, 1/30, 1/20, 1/10
// (steps 4 to 7) and 1/6 (steps 8 to 10).  They sum to 1.000000024214387,
// not 1; the model iteration's merged last step takes up the difference.
inline constexpr std::array<double, odf_nsteps> odf_step_weights{
    0.01666666753590107, 0.03333333507180214, 0.05000000074505806,
    0.10000000149011612, 0.10000000149011612, 0.10000000149011612,
    0.10000000149011612, 0.1666666716337204,  0.1666666716337204,
    0.1666666716337204};

// One record of the ODF file, in file order: steps[n-1][it-1][ine-1].
struct OdfRecord {
  double wlbeg = 0.0;
  double wlend = 0.0;
  std::array<std::array<std::array<double, odf_nne>, odf_nt>, odf_nsteps>
      steps{};
};
static_assert(sizeof(OdfRecord) == 20896);

// Where each depth sits in the table: the upper nodes it, ine (1-based,
// 2..29 and 2..9) and the bilinear weights times ln 10.
struct OdfWeights {
  std::array<std::int32_t, max_depth> itj{};
  std::array<std::int32_t, max_depth> inej{};
  depth_array co1{}, co2{}, co3{}, co4{};
};

// Kept by linop between calls: the weights of the current model (keyed on
// itemp, empty until the first call), the record read last, and whether a
// record has been read since the last rewind.
struct LinopCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  OdfWeights weights{};
  OdfRecord record{};
  bool have_record = false;
};

inline LinopCache linop_cache;

// The table position of log10 T = tl and log10 Ne = xnelog: it is the first
// node from 2 to 29 with tl below it (29 when none), ine the first from 2 to
// 9 with xnelog above it (9 when none); outside the grid the weights
// extrapolate linearly from the end interval.
void odf_position(double tl, double xnelog, std::int32_t& it,
                  std::int32_t& ine, double& co1, double& co2, double& co3,
                  double& co4);

// Sub-step n (1..10) of `record` at every depth 1..nrhox:
// alines = 10^(bilinear interpolation of the log10 opacity).
void odf_interpolate(const OdfRecord& record, std::int32_t n,
                     const OdfWeights& weights, int nrhox, depth_array& alines);

// Step n (1..10) of the opacity distribution at the current frequency into
// ops.alines; sets nsteps (10) and stepwt, the weight of step n.  A new
// temperature structure (itemp) recomputes the weights and rewinds unit 9
// (opened first as an existing, read-only file); records are then read in
// sequence until one ends beyond the current wavelength, so frequencies must
// come in decreasing order within a model.  Stops with a message for a step
// number outside 1..10 and for a wavelength that no record can hold (not a
// number, or negative right after a rewind, when no record has been read
// yet; later a wavelength below the current interval keeps it); reading
// past the last record, a short or a damaged record are failures of the
// unit-file layer.
void linop(std::int32_t n, std::int32_t& nsteps, double& stepwt);

// The empty sources: line scattering of the opacity-distribution steps
// (LINESCAT), extra lines (XLINES), their scattering (XLSCAT), extra
// continuum (XCONT) and its scattering (XSCAT).  They add nothing: their
// partial arrays keep the zeros of the opacity driver's full call.
void linsop(std::int32_t n, std::int32_t& nsteps, double& stepwt);
void xlinop();
void xlisop();
void xconop();
void xsop();

}  // namespace varnel7v
