// Record `ifequa`: the component lists and the numbering of the unknowns
// and equations of the molecular equilibrium, built by `readmol`.
//
// Component ids: 1..99 an element, 100 an attached electron, 101 a removed
// electron.  Equation 1 is the total particle number; the components that
// occur take 2, 3, ... in increasing id; a removed electron stands as
// nequa + 1.  All indexes stored in the members are 1-based as the
// molecular-equilibrium solver uses them; member element k (1-based) is at
// [k - 1].
#pragma once

#include <array>
#include <cstdint>

#include "varnel7v/records/xnmol.h"

namespace varnel7v {

inline constexpr int max_components = 600;
inline constexpr int max_equations = 30;
inline constexpr int equil_coefficients = 7;

struct IfequaRecord {
  // equil[jmol - 1][k - 1]: coefficient e_k of species jmol
  std::array<std::array<double, equil_coefficients>, max_molecules> equil{};
  // component entries of all species, species after species; after the
  // list is read each holds the equation number of its component
  std::array<std::int32_t, max_components> kcomps{};
  // locj[jmol - 1]: position in kcomps of the first component of jmol
  std::array<std::int32_t, max_molecules + 1> locj{};
  std::int32_t nloc = 0;
  // ifequa[id - 1]: equation number of component id (0 when absent);
  // ifequa[100] = nequa + 1
  std::array<std::int32_t, 101> ifequa{};
  // idequa[k - 1]: component id of equation k, k = 2..nequa
  std::array<std::int32_t, max_equations> idequa{};
  std::int32_t nequa = 0;
};

inline IfequaRecord ifequa;

}  // namespace varnel7v
