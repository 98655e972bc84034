#include "lumora/run_files.h"

#include "common/units.h"
#include "lumora/unit_numbers.h"

namespace lumora {

void open_run_files() {
  const common::OpenMode input{common::Status::existing, false, true};
  common::open_unit(deck_unit, common::Form::text, input);
  common::open_unit(continuum_unit, common::Form::binary, input);
  common::open_unit(synthesis_unit, common::Form::binary, input);
  const common::OpenMode output{common::Status::replace};
  common::open_unit(spectrum_unit, common::Form::binary, output);
  common::open_unit(printout_unit, common::Form::text, output);
}

void finish_run_files() {
  common::close_unit(spectrum_unit);
  common::close_unit(printout_unit);
  common::close_unit(listing_unit);
  common::close_unit_and_delete(synthesis_unit);
}

}  // namespace lumora
