// Resets the atmosphere-physics library to the state of a fresh process:
// every shared record to its start values and every cache a routine keeps
// between calls to empty.
//
// Records and caches are plain structs whose member initializers are their
// start values, each with one `inline` instance in its header, so assigning
// a value-initialized struct restores it.  The list below names every one of
// them; tests/varnel7v/records/library_state_test.cpp fails when a header
// declares a record or cache that is not on it.  Header-only: including it
// defines nothing that needs a library to link.
#pragma once

#include <string_view>
#include <vector>

#include "varnel7v/eos/pops.h"
#include "varnel7v/input/ttaup.h"
#include "varnel7v/iteration/convec.h"
#include "varnel7v/iteration/punch.h"
#include "varnel7v/iteration/putout.h"
#include "varnel7v/iteration/radiap.h"
#include "varnel7v/iteration/ross.h"
#include "varnel7v/iteration/stateq.h"
#include "varnel7v/iteration/tcorr.h"
#include "varnel7v/numerics/emergent_intensity.h"
#include "varnel7v/numerics/expi.h"
#include "varnel7v/opacity/chop.h"
#include "varnel7v/opacity/fe1op.h"
#include "varnel7v/opacity/free_free_gaunt.h"
#include "varnel7v/opacity/h2collop.h"
#include "varnel7v/opacity/helium.h"
#include "varnel7v/opacity/hlinop.h"
#include "varnel7v/opacity/hminop.h"
#include "varnel7v/opacity/hop.h"
#include "varnel7v/opacity/hotop.h"
#include "varnel7v/opacity/light_metals.h"
#include "varnel7v/opacity/linop.h"
#include "varnel7v/opacity/luke_edges.h"
#include "varnel7v/opacity/lukeop.h"
#include "varnel7v/opacity/scattering.h"
#include "varnel7v/opacity/stark.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/abtot.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bb.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bca.h"
#include "varnel7v/records/bfe.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bk.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bna.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/choh.h"
#include "varnel7v/records/cont.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/height.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ifequa.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/put.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/run_outcome.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/taushj.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/xnmol.h"

// Every shared record of the library (the constant operator matrices matxj
// and matxh, which nothing writes, are not on it).
#define VARNEL7V_RECORDS(X)                                                  \
  X(abross) X(abtot) X(bal) X(bb) X(bc) X(bca) X(bfe) X(bhe) X(bhyd) X(bk)   \
  X(bmg) X(bna) X(bo) X(bsi) X(choh) X(cont) X(conv) X(elem) X(flux) X(free) \
  X(freq) X(freset) X(height) X(if_) X(ifequa) X(iter) X(junk) X(mus) X(ops) \
  X(optot) X(put) X(pzero) X(rad) X(rhox) X(run_outcome) X(state) X(taushj)  \
  X(teff) X(temp) X(turbpr) X(xnmol)

// Every cache a routine keeps between calls, by subsystem, one a line in
// alphabetical order.
#define VARNEL7V_NUMERICS_CACHES(X) \
  X(expi_cache) \
  X(extau_cache)

#define VARNEL7V_INPUT_CACHES(X) \
  X(ttaup_cache)

#define VARNEL7V_EOS_CACHES(X) \
  X(pops_cache)

#define VARNEL7V_OPACITY_CACHES(X) \
  X(ca2op_cache) \
  X(chop_cache) \
  X(fe1op_cache) \
  X(gaunt_cache) \
  X(h2collop_cache) \
  X(h2plop_cache) \
  X(h2raop_cache) \
  X(helium_cache) \
  X(hlinop_cache) \
  X(hminop_cache) \
  X(hop_cache) \
  X(hotop_cache) \
  X(light_metals_cache) \
  X(linop_cache) \
  X(lukeop_cache) \
  X(mg2op_cache) \
  X(n1op_cache) \
  X(o1op_cache) \
  X(ohop_cache) \
  X(si2op_cache) \
  X(stark_cache)

#define VARNEL7V_ITERATION_CACHES(X) \
  X(convec_cache) \
  X(punch_cache) \
  X(putout_cache) \
  X(radiap_cache) \
  X(ross_cache) \
  X(stateq_cache) \
  X(tcorr_cache)

#define VARNEL7V_LIBRARY_STATE(X)                                       \
  VARNEL7V_RECORDS(X)                                                   \
  VARNEL7V_NUMERICS_CACHES(X) VARNEL7V_INPUT_CACHES(X)                  \
  VARNEL7V_EOS_CACHES(X) VARNEL7V_OPACITY_CACHES(X)                     \
  VARNEL7V_ITERATION_CACHES(X)

namespace test_support {

inline void reset_library_state() {
#define VARNEL7V_RESET(name) \
  ::varnel7v::name = decltype(::varnel7v::name){};
  VARNEL7V_LIBRARY_STATE(VARNEL7V_RESET)
#undef VARNEL7V_RESET
}

// The names of everything reset_library_state resets.
inline std::vector<std::string_view> library_state_names() {
  return {
#define VARNEL7V_NAME(name) #name,
      VARNEL7V_LIBRARY_STATE(VARNEL7V_NAME)
#undef VARNEL7V_NAME
  };
}

}  // namespace test_support
