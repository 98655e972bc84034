#include "common/run_parameters.h"

#include "common/binary_io.h"
#include "common/units.h"

namespace common {

RunParameters read_run_parameters() {
  RunParameters record;
  rewind_unit(tape93);
  read_binary(tape93, record);
  return record;
}

void write_run_parameters(const RunParameters& record) {
  close_unit(tape93);  // the record as it was read, if it was
  open_unit(tape93, Form::binary, {Status::replace_on_close});
  write_binary(tape93, record);
  close_unit(tape93);
}

}  // namespace common
