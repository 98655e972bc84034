/*
 * Runs the opacity sources for one frequency point and sums their partial arrays into record
 * optot. A full call clears the partial arrays, calls every switched-on entry of the sources table
 * in switch order, and then sums the continuum and line totals. A later line step at the same
 * frequency reruns only linop and linsop, then resums the line totals from arrays left by the full
 * call. Step passes references to kapp's outputs, so linop and linsop can set nsteps and stepwt
 * through the same table.
 */
#include "varnel7v/opacity/kapp.h"

#include <array>

#include "varnel7v/opacity/coolop.h"
#include "varnel7v/opacity/depth_lanes.h"
#include "varnel7v/opacity/depths.h"
#include "varnel7v/opacity/helium.h"
#include "varnel7v/opacity/hlinop.h"
#include "varnel7v/opacity/hminop.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/hotop.h"
#include "varnel7v/opacity/linop.h"
#include "varnel7v/opacity/lukeop.h"
#include "varnel7v/opacity/scattering.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"

namespace varnel7v {
namespace {

// What a source is called with: the line step and kapp's two outputs.
struct Step {
  // The line step that is forwarded to linop and linsop.
  std::int32_t n;
  // Refers to kapp's output parameters and is valid only during the kapp call.
  std::int32_t& nsteps;
  double& stepwt;
};

struct Source {
  // Indexes if_.ifop.
  opacity_switch which;
  bool line;  // called on a full call only with n = 1 (n > 0)
  void (*call)(Step&);
};

// In the order of the switches.
constexpr std::array<Source, max_opacity_switches> sources = {{
    {op_h1, false, [](Step&) { hop(); }},
    {op_h2plus, false, [](Step&) { h2plop(); }},
    {op_hminus, false, [](Step&) { hminop(); }},
    {op_hray, false, [](Step&) { hrayop(); }},
    {op_he1, false, [](Step&) { he1op(); }},
    {op_he2, false, [](Step&) { he2op(); }},
    {op_heminus, false, [](Step&) { hemiop(); }},
    {op_heray, false, [](Step&) { heraop(); }},
    {op_cool, false, [](Step&) { coolop(); }},
    {op_luke, false, [](Step&) { lukeop(); }},
    {op_hot, false, [](Step&) { hotop(); }},
    {op_electron, false, [](Step&) { elecop(); }},
    {op_h2ray, false, [](Step&) { h2raop(); }},
    {op_hlines, true, [](Step&) { hlinop(); }},
    {op_lines, true, [](Step& s) { linop(s.n, s.nsteps, s.stepwt); }},
    {op_linescat, true, [](Step& s) { linsop(s.n, s.nsteps, s.stepwt); }},
    {op_xlines, true, [](Step&) { xlinop(); }},
    {op_xlscat, true, [](Step&) { xlisop(); }},
    {op_xcont, false, [](Step&) { xconop(); }},
    {op_xscat, false, [](Step&) { xsop(); }},
}};

// Only the value 1 turns a switch on; any other value leaves it off.
bool on(opacity_switch which) { return if_.ifop[which] == 1; }

// The 18 absorption, 12 source-function and 7 scattering arrays.
void clear_partial_arrays() {
  // Only depths 0..nrhox-1 are cleared and later summed.
  const int nrhox = detail::depth_count();
  depth_array* const arrays[] = {
      &bhyd.ahyd,  &bhyd.ah2p, &bhyd.ahmin,  &bhyd.ahline, &bhe.ahe1,   &bhe.ahe2,
      &bhe.ahemin, &bc.ac1,    &bmg.amg1,    &bal.aal1,    &bsi.asi1,   &bfe.afe1,
      &ops.acool,  &ops.aluke, &ops.ahot,    &ops.alines,  &ops.axline, &ops.axcont,
      &bhyd.shyd,  &bhyd.shmin, &bhyd.shline, &bhe.she1,   &bhe.she2,   &bc.sc1,
      &bmg.smg1,   &bal.sal1,  &bsi.ssi1,    &bfe.sfe1,    &ops.sxline, &ops.sxcont,
      &bhyd.sigh,  &bhyd.sigh2, &bhe.sighe,  &ops.sigel,   &ops.siglin, &ops.sigxl,
      &ops.sigx};
  // Keeps the list in step with the 37 arrays that the header promises.
  static_assert(sizeof arrays / sizeof arrays[0] == 37);
  for (depth_array* a : arrays)
    for (int j = 0; j < nrhox; ++j) (*a)[j] = 0.0;
}

}  // namespace

void kapp(std::int32_t n, std::int32_t& nsteps, double& stepwt) {
  // Set before any source runs, so a call in which linop does not run returns 1 and 1.0.
  stepwt = 1.0;
  nsteps = 1;
  Step step{n, nsteps, stepwt};
  // Nothing is cleared here: every array that linop and linsop do not write keeps the value of the
  // last full call.
  if (n >= 2) {
    if (on(op_lines)) linop(n, nsteps, stepwt);
    if (on(op_linescat)) linsop(n, nsteps, stepwt);
    sum_line_totals();
    return;
  }
  clear_partial_arrays();
  for (const Source& s : sources) {
    // With n <= 0 the line sources are skipped, so their arrays stay at the zeros just written.
    if (on(s.which) && (!s.line || n > 0)) s.call(step);
  }
  sum_opacity_totals();
}

void sum_opacity_totals() {
  // The lambda is instantiated per lane type G. G::at, G::put and the selections load, store and
  // choose values of type G::T at depth j.
  detail::for_depths(detail::depth_count(), [&]<class G>(int j) {
    using T = typename G::T;
    const auto v = [j](const depth_array& a) { return G::at(a.data() + j); };
    const T bnu = v(freq.bnu);
    // The sources whose emission is taken as the Planck function.
    const T a = v(bhyd.ah2p) + v(bhe.ahemin) + v(ops.aluke) + v(ops.ahot);
    const T acont = a + v(bhyd.ahyd) + v(bhyd.ahmin) + v(ops.axcont) + v(bhe.ahe1) +
                    v(bhe.ahe2) + v(ops.acool);
    G::put(optot.acont.data() + j, acont);
    const T emission = a * bnu + v(bhyd.ahyd) * v(bhyd.shyd) + v(bhyd.ahmin) * v(bhyd.shmin) +
                       v(ops.axcont) * v(ops.sxcont) + v(bhe.ahe1) * v(bhe.she1) +
                       v(bhe.ahe2) * v(bhe.she2) + v(bc.ac1) * v(bc.sc1) +
                       v(bmg.amg1) * v(bmg.smg1) + v(bal.aal1) * v(bal.sal1) +
                       v(bsi.asi1) * v(bsi.ssi1) + v(bfe.afe1) * v(bfe.sfe1);
    // Where acont <= 0 the Planck function is used, which avoids 0/0. Otherwise scont is the
    // absorption-weighted mean source function.
    G::put(optot.scont.data() + j, G::where_positive(acont, emission / acont, bnu));
    G::put(optot.sigmac.data() + j,
           v(bhyd.sigh) + v(bhe.sighe) + v(ops.sigel) + v(bhyd.sigh2) + v(ops.sigx));
  });
  // The line totals always follow, so a full call leaves optot complete.
  sum_line_totals();
}

void sum_line_totals() {
  const int nrhox = detail::depth_count();
  for (int j = 0; j < nrhox; ++j) {
    const double aline = bhyd.ahline[j] + ops.alines[j] + ops.axline[j];
    optot.aline[j] = aline;
    // Where no line absorbs, the Planck function (not the value of an
    // earlier step or point).
    optot.sline[j] = freq.bnu[j];
    // For example, ahline = axline = 0 and alines = 2 give sline = bnu, as for no line.
    if (aline > 0.0) {
      optot.sline[j] = (bhyd.ahline[j] * bhyd.shline[j] + ops.alines[j] * freq.bnu[j] +
                        ops.axline[j] * ops.sxline[j]) /
                       aline;
    }
    optot.sigmal[j] = ops.siglin[j] + ops.sigxl[j];
  }
}

}  // namespace varnel7v
