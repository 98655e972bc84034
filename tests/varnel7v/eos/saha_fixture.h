// Depth conditions and partition-function tables for the tests of the
// ionization balance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "varnel7v/eos/pfsaha.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"

namespace saha_test {

using varnel7v::DepthConditions;
using varnel7v::NnnTable;

// The library's constants, as the model completion derives the
// temperature quantities from T.
inline constexpr double k_erg = 1.38054e-16;
inline constexpr double k_ev = 8.6171e-5;
inline constexpr double h = 6.6256e-27;
inline constexpr double c = 29979245800.0;
inline constexpr double ev = 8065.479;  // cm-1

// One depth at temperature t (K), electron density xne (cm-3) and the gas
// pressure of `atoms` nuclei per cm3 and the electrons.
inline DepthConditions depth(double t, double xne, double atoms) {
  const double tk = k_erg * t;
  return {t, tk, k_ev * t, std::log(t), h / tk * c, (atoms + xne) * tk, xne};
}

// Depth j (1-based) of the records at the conditions d.
inline void set_records(int j, const DepthConditions& d) {
  using namespace varnel7v;
  temp.t[j - 1] = d.t;
  temp.tk[j - 1] = d.tk;
  temp.tkev[j - 1] = d.tkev;
  temp.tlog[j - 1] = d.tlog;
  temp.hckt[j - 1] = d.hckt;
  state.p[j - 1] = d.p;
  state.xne[j - 1] = d.xne;
}

// The lowering of stage 1 (eV): e^2 over the Debye length of the electrons
// and of the ions in excess of the neutrals, at most 1 eV.
inline double lowering(double tk, double p, double xne) {
  const double ions = std::max(0.0, 2 * xne - p / tk);
  const double charge = 2 * xne + 2 * ions;
  return std::min(1.0, 1.44e-7 / std::sqrt(tk / 2.8965e-18 / charge));
}

// A packed column holding `u` at all ten points (scale digit 1) with the
// weight g of word 6.
inline std::array<std::int32_t, 6> flat_column(double u, double ip_ev,
                                               std::int32_t g) {
  const std::int32_t a = static_cast<std::int32_t>(std::lround(u * 1000));
  const std::int32_t w = a * 100000 + a * 10 + 1;
  return {w, w, w,
          w, w, static_cast<std::int32_t>(std::lround(ip_ev * 1000)) * 100 + g};
}

// Every column 1.0 without a completion weight, except the columns whose
// values are published: H I, H II, He I and C I as listed, He II with the
// weight 2 of its completion.
inline NnnTable published_columns() {
  NnnTable t{};
  for (auto& col : t) col = flat_column(1.0, 10.0, 0);
  t[0] = {200020001, 200020011, 201620881, 231228281, 378953411, 1359502};
  t[1] = {100010001, 100010001, 100010001, 100010001, 100010001, 0};
  t[2] = {100010001, 100010011, 102111241, 145022061, 363059451, 2458804};
  t[3] = flat_column(2.0, 54.418, 2);
  t[353] = {893292271, 96110042, 105311262, 126315202, 196126432, 1126008};
  return t;
}

}  // namespace saha_test
