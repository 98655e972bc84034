// varnel7v: the model-iteration program.  Reads model decks one after
// another from standard input and iterates each model towards radiative and
// hydrostatic equilibrium; writes the listing on standard output and the
// punched model decks and surface spectra on unit 7.  A deck that asks for
// molecules reads the molecule list on unit 2, one that takes its line
// opacity from opacity distributions reads them on unit 9.  The stream ends
// with the card END.
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "common/units.h"
#include "varnel7v/iteration/varnel7v.h"
#include "varnel7v/records/unit_numbers.h"

namespace {

// Whether `unit` is bound to a regular file that exists; a name the system
// cannot look up (too long, say) counts as none.
bool bound_to_regular_file(int unit) {
  std::error_code error;
  return std::filesystem::is_regular_file(common::bound_file_name(unit), error);
}

// Every input is connected before the first byte of any output, so that an
// output bound to the file of an input is refused (two units on one file)
// with the input untouched: the deck stream, and the molecule list and the
// opacity-distribution file where they are regular files already.  The
// listing and, when it is a regular file already, the punch file follow; a
// file is emptied only by its first write.  Any other binding of units 2, 7
// and 9 (no file yet, a directory, a pipe, a name the system refuses) is
// left until a deck asks for the unit, and fails then, if at all.
void connect_units() {
  using varnel7v::molecule_unit;
  using varnel7v::odf_unit;
  const common::OpenMode input{common::Status::existing, false, true};
  common::open_unit(varnel7v::deck_unit, common::Form::text, input);
  for (const auto& [unit, form] : {std::pair{molecule_unit, common::Form::text},
                                   std::pair{odf_unit, common::Form::binary}}) {
    if (bound_to_regular_file(unit)) common::open_unit(unit, form, input);
  }
  common::open_unit(varnel7v::listing_unit, common::Form::text);
  if (bound_to_regular_file(varnel7v::punch_unit)) {
    common::open_unit(varnel7v::punch_unit, common::Form::text);
  }
}

}  // namespace

int main() {
  common::set_program_name("varnel7v");
  connect_units();
  varnel7v::varnel7v();
}
