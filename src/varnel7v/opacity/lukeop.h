// The LUKE group: bound-free absorption of N I, O I, Mg II, Si II and Ca II
// in thermal equilibrium, summed into ops.aluke:
//   aluke = (n1op N(N I)/U + o1op N(O I)/U + mg2op N(Mg II)/U
//            + si2op N(Si II)/U + ca2op N(Ca II)/U) (1 - exp(-h nu/kT)) / rho
// with the edge functions of luke_edges.h.  The five populations come from
// the population front end (pops, mode 1) whenever the temperature
// structure (itemp) has changed.
//
// Reads freq (stim), state (rho), rhox (nrhox), temp (itemp) and what the
// edge functions read; writes ops.aluke at depths 1..nrhox.
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/arrays.h"

namespace varnel7v {

// n/U of N I, O I, Mg II, Si II and Ca II per depth, for itemp1 (empty
// until the first call).
struct LukeopCache {
  bool filled = false;
  std::int32_t itemp1 = 0;
  depth_array xnfpn{}, xnfpo{}, xnfpmg{}, xnfpsi{}, xnfpca{};
};

inline LukeopCache lukeop_cache;

void lukeop();

}  // namespace varnel7v
