/*
 * Reads records of the atomic line list by fixed columns. read_atomic_line fills every field of a
 * line. scan_wavelength reads only the wavelength or energy columns and the isotope shift to place
 * a line on the run's scale. Both paths share isotope_shift and run_wavelength, so the scan and
 * the full read compute a line's wavelength the same way.
 */
#include "orvik/atomic_line.h"

#include <cmath>

#include "common/powers.h"

namespace orvik {

bool is_continuum(const common::ListRecord& record) {
  return record.holds(71, "CONTINUU");
}

float isotope_shift(std::int32_t isoshift, double wl) {
  // The integer shift is in thousandths of a cm-1. For example, isoshift 1000 at wl 500 nm gives
  // shift 1.0, and -1.0 x 250000 / 1e7 = -0.025 nm.
  const float shift = static_cast<float>(isoshift) * 0.001f;  // cm-1
  return static_cast<float>(-static_cast<double>(shift) *
                            common::ipow(std::fabs(wl), 2) / 1e7);
}

double run_wavelength(double wl, double e, double ep, float dwl, float dwliso,
                      bool from_energies) {
  if (from_energies) {
    // The wavelength comes from the level energies in cm-1. For example, e 0 and ep 20000 give 1e7
    // / 20000 = 500 nm.
    return 1e7 / std::fabs(std::fabs(ep) - std::fabs(e)) + dwl + dwliso;
  }
  return std::fabs(wl) + dwl + dwliso;
}

double scan_wavelength(const common::ListRecord& record, bool from_energies) {
  const std::int32_t isoshift = record.integer(155, 6);
  // The listed wavelength is needed only on the listed-wavelength path or to scale a nonzero
  // isotope shift; otherwise it stays 0.
  const double wl =
      !from_energies || isoshift != 0 ? record.real(1, 11, 4) : 0.0;
  const float dwliso = isoshift != 0 ? isotope_shift(isoshift, wl) : 0.0f;
  // The scan passes no other correction (dwl 0), only the isotope shift.
  if (!from_energies) return run_wavelength(wl, 0.0, 0.0, 0.0f, dwliso, false);
  const double e = record.real(25, 12, 3);
  const double ep = record.real(53, 12, 3);
  return run_wavelength(wl, e, ep, 0.0f, dwliso, true);
}

void read_atomic_line(const common::ListRecord& record, AtomicLine& line) {
  common::LineRecord& l = line.lindat;
  l = common::LineRecord{};
  l.wl = record.real(1, 11, 4);
  l.gflog = record.real32(12, 7, 3);
  l.code = record.real32(19, 6, 2);
  l.e = record.real(25, 12, 3);
  l.xj = record.real32(37, 5, 1);
  record.text(43, 8, &l.label[0], 8);
  record.text(51, 2, &l.label[8], 8);
  l.ep = record.real(53, 12, 3);
  l.xjp = record.real32(65, 5, 1);
  record.text(71, 8, &l.labelp[0], 8);
  record.text(79, 2, &l.labelp[8], 8);
  l.gammar = record.real32(81, 6, 2);
  l.gammas = record.real32(87, 6, 2);
  l.gammaw = record.real32(93, 6, 2);
  record.text(99, 4, l.ref.data(), 4);
  l.nblo = record.integer(103, 2);
  l.nbup = record.integer(105, 2);
  l.iso1 = record.integer(107, 3);
  l.x1 = record.real32(110, 6, 3);
  l.iso2 = record.integer(116, 3);
  l.x2 = record.real32(119, 6, 3);
  record.text(125, 8, &l.other1[0], 8);
  record.text(133, 2, &l.other1[8], 8);
  record.text(135, 8, &l.other2[0], 8);
  record.text(143, 2, &l.other2[8], 8);
  line.lande = record.integer(145, 5);
  line.landeg = record.integer(150, 5);
  // This is the same column that scan_wavelength reads as the isotope shift, kept raw here.
  l.extra2 = record.integer(155, 6);  // isoshift
  line.alpha = record.real32(161, 6, 3);
  line.linesize = record.integer(141, 1);
  record.text(142, 3, line.auto_.data(), 3);
}

}  // namespace orvik
