// The molecular line list: one line per record over 78 columns.
//
//   1-10 wl F10.4     11-17 gflog F7.3   18-22 xj F5.1   23-32 e F10.3
//  33-37 xjp F5.1     38-48 ep F11.3     49-52 icode I4 (607 = CN, ...)
//  53-60 label A8     61-68 labelp A8 (a leading "X" marks a line with the
//  smaller damping constants)   69-70 iso I2   71-78 loggr F8.3
#pragma once

#include <cstdint>

#include "common/line_list_record.h"
#include "common/line_record.h"

namespace pelmar {

inline constexpr int line_list = 11;  // unit of the molecular line list

// The columns that are not kept in the line record.
struct MolecularFields {
  std::int32_t icode = 0;  // species code as read
  std::int32_t iso = 0;    // isotope number
  float loggr = 0.0f;      // radiative damping: the constant is 10^(0.01 loggr)
};

// Reads wl, gflog, xj, e, xjp, ep and the first cells of the two labels
// into `lindat`, whose other fields keep what they hold, and the rest into
// `fields`.
void read_molecular_line(const common::ListRecord& record,
                         common::LineRecord& lindat, MolecularFields& fields);

}  // namespace pelmar
