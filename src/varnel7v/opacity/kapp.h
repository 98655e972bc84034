// The opacity driver: the opacity totals of the current frequency point.
#pragma once

#include <cstdint>

namespace varnel7v {

// Fills record optot at depths 1..nrhox for the frequency point of record
// freq, from the sources that the switches if_.ifop select:
//
//   n <= 1  full call: clears the 37 partial arrays of the sources (records
//           bhyd, bhe, bc, bmg, bal, bsi, bfe, ops), calls the switched
//           sources in the order of ifop (H1 hop, H2PLUS h2plop, HMINUS
//           hminop, HRAY hrayop, HE1 he1op, HE2 he2op, HEMINUS hemiop, HERAY
//           heraop, COOL coolop, LUKE lukeop, HOT hotop, ELECTRON elecop,
//           H2RAY h2raop, and with n = 1 the line sources HLINES hlinop,
//           LINES linop, LINESCAT linsop, XLINES xlinop, XLSCAT xlisop; then
//           XCONT xconop, XSCAT xsop) and sums them (sum_opacity_totals);
//           n = 0 leaves every line array at 0;
//   n >= 2  a further line step at the same frequency: linop and linsop
//           (when switched on) give step n, and only the line totals are
//           summed again (sum_line_totals); the continuum stays as it was.
//
// On return nsteps = 1 and stepwt = 1.0 unless linop ran, which sets the
// number of opacity-distribution steps and the weight of step n.  A switch
// is on when it is 1.  The caller has filled records freq (for example with
// set_frequency_point), temp, state, rhox and the population members of the
// element records for the current temperature structure, and has changed
// temp.itemp whenever that structure changed (sources keep per-model work
// keyed on it).
void kapp(std::int32_t n, std::int32_t& nsteps, double& stepwt);

// The totals of a full call from the partial arrays, at depths 1..nrhox:
//   a      = ah2p + ahemin + aluke + ahot           (Planck-function sources)
//   acont  = a + ahyd + ahmin + axcont + ahe1 + ahe2 + acool
//   scont  = (a bnu + ahyd shyd + ahmin shmin + axcont sxcont + ahe1 she1
//             + ahe2 she2 + ac1 sc1 + amg1 smg1 + aal1 sal1 + asi1 ssi1
//             + afe1 sfe1) / acont, bnu where acont <= 0
//   sigmac = sigh + sighe + sigel + sigh2 + sigx
// and the line totals below, each summed left to right.  The CH, OH and
// collision-induced H2 parts of acool have no term in the numerator of
// scont (they enter acont only).
void sum_opacity_totals();

// The line totals, at depths 1..nrhox:
//   aline  = ahline + alines + axline
//   sline  = (ahline shline + alines bnu + axline sxline) / aline, bnu
//            where aline <= 0
//   sigmal = siglin + sigxl.
void sum_line_totals();

}  // namespace varnel7v
