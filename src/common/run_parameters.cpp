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
  rewind_unit(tape93);
  write_binary(tape93, record);
  close_unit(tape93);
}

}  // namespace common
