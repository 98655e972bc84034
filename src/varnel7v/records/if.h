// Record `if` (`if_` here, `if` being a keyword): the run switches and the
// twenty opacity switches.
//
// ifsurf: 0 full transfer solution, 1 surface flux, 2 surface intensities.
// nlteon: 1 departure coefficients in use, 0 LTE, -1 every coefficient
// taken as 1 by the ionization balance.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/limits.h"

namespace varnel7v {

// Positions of the opacity switches in `ifop`, 0-based.
enum opacity_switch : int {
  op_h1,
  op_h2plus,
  op_hminus,
  op_hray,
  op_he1,
  op_he2,
  op_heminus,
  op_heray,
  op_cool,
  op_luke,
  op_hot,
  op_electron,
  op_h2ray,
  op_hlines,
  op_lines,
  op_linescat,
  op_xlines,
  op_xlscat,
  op_xcont,
  op_xscat
};

struct IfRecord {
  std::int32_t ifcorr = 1;
  std::int32_t ifpres = 1;
  std::int32_t ifsurf = 0;
  std::int32_t ifscat = 1;
  std::int32_t ifmol = 0;
  std::int32_t nlteon = 0;
  // H1 H2PLUS HMINUS HRAY HE1 HE2 HEMINUS HERAY COOL LUKE
  // HOT ELECTRON H2RAY HLINES LINES LINESCAT XLINES XLSCAT XCONT XSCAT
  std::array<std::int32_t, max_opacity_switches> ifop = {
      1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
};

inline IfRecord if_;

}  // namespace varnel7v
