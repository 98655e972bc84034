// The atomic line list: one line per record over 166 columns.
//
//   1-11 wl F11.4    12-18 gflog F7.3   19-24 code F6.2   25-36 e F12.3
//  37-41 xj F5.1     43-52 label A8,A2  53-64 ep F12.3    65-69 xjp F5.1
//  71-80 labelp A8,A2 ("CONTINUU" in 71-78 marks a continuum line)
//  81-98 gammar, gammas, gammaw 3F6.2 (log10; 0 = not given)
//  99-102 ref A4    103-106 nblo, nbup 2I2    107-109 iso1 I3   110-115 x1
// 116-118 iso2 I3   119-124 x2 F6.3   125-134 other1   135-144 other2
// 145-154 lande, landeg 2I5   155-160 isoshift I6 (0.001 cm-1)
// 161-166 alpha F6.3
//
// Columns 141-144, inside other2, are read a second time: the strength
// digit `linesize` (I1) and the code `auto` (A3).
#pragma once

#include <array>
#include <cstdint>

#include "common/line_list_record.h"
#include "common/line_record.h"

namespace orvik {

inline constexpr int line_list = 11;  // unit of the atomic line list

struct AtomicLine {
  common::LineRecord lindat;    // the listed fields, in the line record
  std::int32_t linesize = 0;    // strength digit
  std::array<char, 3> auto_{};  // "AUT", "PRD", "COR" or anything else
  std::int32_t lande = 0;       // read, not used
  std::int32_t landeg = 0;
  float alpha = 0.0f;           // carried into the compact records
};

// True when the second level's label begins with "CONTINUU".
bool is_continuum(const common::ListRecord& record);

// The isotope shift as a wavelength shift, nm: a shift of `isoshift`
// thousandths of a cm-1 moves the line by -shift x wl^2 / 1e7.
float isotope_shift(std::int32_t isoshift, double wl);

// The line's wavelength on the run's scale, nm: the listed wavelength with
// its corrections, or, for a vacuum run or a continuum line, the vacuum
// wavelength 1e7 / |E - E'| of its two level energies.  Infinite when the
// energies are equal.
double run_wavelength(double wl, double e, double ep, float dwl, float dwliso,
                      bool from_energies);

// The same from only the columns it needs (wavelength or energies, isotope
// shift), for the scan over the lines that lie before the window.
double scan_wavelength(const common::ListRecord& record, bool from_energies);

// Every column of the line.  The line record is cleared first, so that each
// line starts from zeros and blanks.
void read_atomic_line(const common::ListRecord& record, AtomicLine& line);

}  // namespace orvik
