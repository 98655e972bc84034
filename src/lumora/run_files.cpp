#include "lumora/run_files.h"

#include <sys/stat.h>

#include "common/units.h"
#include "lumora/refusal.h"
#include "lumora/unit_numbers.h"

namespace lumora {

namespace {

// A pipe or a device cannot be read a second time; a file that does not
// exist (yet) is left to the file layer's own message.
void require_regular_synthesis_file() {
  struct stat st {};
  if (::stat(common::bound_file_name(synthesis_unit).c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode))
    refuse("the synthesis file must be a regular file, not a pipe or a "
           "device: it is read through once for its checks before anything "
           "is written, then again for the spectrum",
           synthesis_unit);
}

}  // namespace

void open_run_files() {
  const common::OpenMode input{common::Status::existing, false, true};
  common::open_unit(card_unit, common::Form::text, input);
  common::open_unit(deck_unit, common::Form::text, input);
  common::open_unit(continuum_unit, common::Form::binary, input);
  require_regular_synthesis_file();
  common::open_unit(synthesis_unit, common::Form::binary, input);
  // The listing as its first write would connect it.
  common::open_unit(listing_unit, common::Form::text);
  const common::OpenMode output{common::Status::replace_on_close};
  common::open_unit(spectrum_unit, common::Form::binary, output);
  common::open_unit(printout_unit, common::Form::text, output);
}

void finish_run_files() {
  // Everything written out, the new outputs onto the disk, before either
  // takes its earlier file's place; and both in place before the synthesis
  // file, the one input that cannot be made again, is deleted.  A failure
  // on the way leaves the earlier outputs and the synthesis file.
  common::flush_unit(listing_unit);
  common::sync_unit(spectrum_unit);
  common::sync_unit(printout_unit);
  common::close_unit(spectrum_unit);
  common::close_unit(printout_unit);
  common::close_unit(listing_unit);
  common::close_unit_and_delete(synthesis_unit);
}

}  // namespace lumora
