// A small model set by hand in the shared records, as an iteration leaves
// them: 3 depths, a tabulated set of 3 frequencies, departure coefficients
// in use (NLTE), convection on.
#pragma once

#include <array>
#include <string_view>

#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace iteration_test {

// Fills each cell of junk.title with one character of text, in order; cells past the end of text
// get an empty string, and characters beyond the record's length are dropped.
inline void set_title(std::string_view text) {
  using namespace varnel7v;
  for (std::size_t i = 0; i < junk.title.size(); ++i) {
    junk.title[i] = make_cell(i < text.size() ? text.substr(i, 1) : "");
  }
}

// Fills junk.freqid the same way as set_title fills the title.
inline void set_freqid(std::string_view text) {
  using namespace varnel7v;
  for (std::size_t i = 0; i < junk.freqid.size(); ++i) {
    junk.freqid[i] = make_cell(i < text.size() ? text.substr(i, 1) : "");
  }
}

// Writes every record field the hand model needs; fields not named here keep whatever values the
// records already hold.
inline void set_hand_model() {
  using namespace varnel7v;
  teff.teff = 5777.0;
  teff.glog = 4.44;
  // grav is 10^glog, so the two stay consistent.
  teff.grav = 27542.287033381663;
  junk.wlte = make_cell("NLTE");
  if_.nlteon = 1;
  set_title("THREE-DEPTH TEST MODEL");
  conv.ifconv = 1;
  conv.mixlth = 1.25;
  rhox.nrhox = 3;
  const double r[] = {1.5e-4, 2.0e-2, 3.0};
  const double t[] = {4500.0, 5800.0, 9000.0};
  const double p[] = {12.5, 1650.0, 2.5e5};
  const double xne[] = {1.2e10, 3.4e12, 5.6e15};
  const double ab[] = {1.0e-3, 0.25, 15.0};
  const double acc[] = {0.5, 0.75, 1.25};
  const double vt[] = {1.5e5, 1.5e5, 2.0e5};
  // Rows are depths and columns the six levels; the loop below stores them transposed as
  // bhyd[level][depth].
  const std::array<std::array<double, 6>, 3> b = {{
      {0.5, 0.75, 0.9, 0.95, 0.98, 0.99},
      {0.9, 0.95, 0.97, 0.98, 0.99, 1.0},
      {1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
  }};
  const double bmin[] = {0.8, 0.95, 1.0};
  // Only depths 0..2 are written, matching nrhox = 3.
  for (int j = 0; j < 3; ++j) {
    rhox.rhox[j] = r[j];
    temp.t[j] = t[j];
    state.p[j] = p[j];
    state.xne[j] = xne[j];
    abross.abross[j] = ab[j];
    rad.accrad[j] = acc[j];
    turbpr.vturb[j] = vt[j];
    for (int i = 0; i < 6; ++i) bhyd.bhyd[i][j] = b[j][i];
    bhyd.bmin[j] = bmin[j];
  }
  pzero.pradk0 = 0.1234;
  freset.numnu = 3;
  freset.nulo = 1;
  freset.nuhi = 3;
  freset.ifwave = 0;
  set_freqid("TEST");
  const double f[] = {3.0e15, 1.0e15, 5.0e14};
  const double w[] = {1.0e14, 5.0e14, 2.5e14};
  // Point nu (1..3) is stored at index nu-1, the way frequency_point reads a tabulated set.
  for (int nu = 0; nu < 3; ++nu) {
    freset.freset[nu] = f[nu];
    freset.rcoset[nu] = w[nu];
  }
  // Leaves the model as it stands at the last of two iterations.
  iter.numits = 2;
  iter.iter = 2;
}

}  // namespace iteration_test
