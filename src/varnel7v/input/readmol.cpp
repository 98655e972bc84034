#include "varnel7v/input/readmol.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/records/element_stages.h"
#include "varnel7v/records/ifequa.h"
#include "varnel7v/records/xnmol.h"

namespace varnel7v {

namespace {

// Component ids beside the elements 1..99.
constexpr int attached_electron = 100;
constexpr int removed_electron = 101;

// Place values of the two-digit fields of a species code, leading field
// first: a code has at most eight fields, up to the field at 1e14.
constexpr std::array<double, 8> xcode = {1e14, 1e12, 1e10, 1e8,
                                         1e6,  1e4,  100,  1};

[[noreturn]] void too_many(std::string_view message, std::string_view reason) {
  common::write_text_record(6, message);
  common::error_stop(reason);
}

// Numbers the components that occur, 2, 3, ... in increasing id after the
// total-particle equation 1, so that the electron, when it occurs, is the
// last equation; a removed electron stands as nequa + 1.  Then turns the
// component ids of every species into equation numbers.
void number_equations() {
  std::int32_t iequa = 1;
  for (int id = 1; id <= attached_electron; ++id) {
    if (ifequa.ifequa[id - 1] == 0) continue;
    ++iequa;
    if (iequa > max_equations) {
      too_many("1TOO MANY EQUATIONS", "molecule list needs over 30 equations");
    }
    ifequa.ifequa[id - 1] = iequa;
    ifequa.idequa[iequa - 1] = id;
  }
  ifequa.nequa = iequa;
  ifequa.ifequa[removed_electron - 1] = iequa + 1;
  for (int k = 0; k < ifequa.nloc; ++k) {
    ifequa.kcomps[k] = ifequa.ifequa[ifequa.kcomps[k] - 1];
  }
}

// An entry of the list as standard error names it, as the listing's echo
// of the entry shows it.
std::string entry_text(std::int32_t jmol, double c) {
  char entry[80];
  std::snprintf(entry, sizeof entry, "molecule list entry %d (code %.2f)", jmol,
                c);
  return entry;
}

// An entry without a dissociation energy is an atom or atomic ion: the
// molecular equilibrium takes its constant from the ionization balance of
// element Z = its code's one field, up to stage ion + 1, which the element
// must have.
void check_atomic_entry(std::int32_t jmol, double c, int nfields, int z,
                        int ion) {
  static const common::Layout not_one_element{
      R"(" MOLECULE",I4,F10.2,": NO DISSOCIATION ENERGY, NOT ONE ELEMENT")"};
  static const common::Layout bad_stage{
      R"(" MOLECULE",I4,F10.2,": STAGE",I3," OF ELEMENT",I3,", WHICH HAS",I3)"};
  if (nfields != 1) {
    common::write_text(6, not_one_element, jmol, c);
    common::error_stop(entry_text(jmol, c) +
                       " has no dissociation energy but is not one element");
  }
  const std::int32_t stages = element_stage_count(z);
  if (ion + 1 > stages) {
    common::write_text(6, bad_stage, jmol, c, ion + 1, z, stages);
    common::error_stop(entry_text(jmol, c) + ": stage " +
                       std::to_string(ion + 1) + " of element " +
                       std::to_string(z) + ", which has " +
                       std::to_string(stages));
  }
}

}  // namespace

void readmol() {
  static const common::Layout record{"F18.2,F7.3,6E11.4"};
  static const common::Layout echo{"I5,F18.2,F7.3,1P,6E11.4"};
  static const common::Layout summary{
      R"(" MOLECULES  USED",I4,"  MAX",I4,/," COMPONENTS USED",I4,)"
      R"("  MAX",I4,/," EQUATIONS  USED",I4,"  MAX",I4)"};

  common::open_unit(2, common::Form::text,
                    {common::Status::existing, false, true});
  xnmol.code.fill(0.0);
  common::write_text_record(6, "1MOLECULES INPUT");
  ifequa.ifequa.fill(0);
  std::int32_t kloc = 1;  // next free entry of kcomps, 1-based
  ifequa.locj[0] = 1;
  std::int32_t jmol = 1;  // next species slot, 1-based
  for (;;) {
    if (kloc > max_components) {
      common::write_text_record(6, "1TOO MANY MOLECULES");
      break;
    }
    double c = 0.0;
    std::array<double, equil_coefficients> e{};
    common::read_text(2, record, c, e);
    if (c == 0.0) break;
    common::write_text(6, echo, jmol, c, e);

    // The leading field; a code below 1 is none, and one of 1e16 or more
    // would have a leading field above 99.
    int ii = 0;
    while (ii < 8 && !(c >= xcode[ii])) ++ii;
    if (ii == 8) common::error_stop(entry_text(jmol, c) + ": code below 1");
    if (c >= 1e16) {
      common::error_stop(entry_text(jmol, c) + ": code of 1e16 or more");
    }

    // Components from the leading field down; a field 00 is an attached
    // electron.  The fraction times 100 is the number of removed electrons.
    std::array<std::int32_t, 8> ids{};
    int nfields = 0;
    double x = c;
    for (int i = ii; i < 8; ++i) {
      const double field = std::trunc(x / xcode[i]);
      // Rounding can take a quotient just below 100 to 100.
      if (!(field >= 0.0 && field <= 99.0)) {
        common::error_stop(entry_text(jmol, c) +
                           ": code with a field above 99");
      }
      x = x - field * xcode[i];
      const int id = static_cast<int>(field);
      ids[nfields++] = id == 0 ? attached_electron : id;
    }
    const double charge = std::trunc(100.0 * x + 0.5);
    const int ion = charge > 0.0 ? static_cast<int>(charge) : 0;
    if (e[0] == 0.0) check_atomic_entry(jmol, c, nfields, ids[0], ion);
    if (kloc - 1 + nfields + ion > max_components) {
      too_many("1TOO MANY COMPONENTS",
               "molecule list beyond 600 component entries");
    }
    for (int k = 0; k < nfields; ++k) {
      ifequa.ifequa[ids[k] - 1] = 1;
      ifequa.kcomps[kloc - 1] = ids[k];
      ++kloc;
    }
    if (ion > 0) {
      ifequa.ifequa[attached_electron - 1] = 1;
      ifequa.ifequa[removed_electron - 1] = 1;
      for (int k = 0; k < ion; ++k) {
        ifequa.kcomps[kloc - 1] = removed_electron;
        ++kloc;
      }
    }
    ifequa.locj[jmol] = kloc;
    xnmol.code[jmol - 1] = c;
    ifequa.equil[jmol - 1] = e;
    ++jmol;
    if (jmol > max_molecules) {
      common::write_text_record(6, "1TOO MANY MOLECULES");
      break;
    }
  }
  xnmol.nummol = jmol - 1;
  ifequa.nloc = kloc - 1;
  number_equations();
  common::write_text(6, summary, xnmol.nummol, max_molecules, ifequa.nloc,
                     max_components, ifequa.nequa, max_equations);
  common::close_unit(2);
}

}  // namespace varnel7v
