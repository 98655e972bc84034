// The run-parameter record as the set-up program first writes it.
#pragma once

#include "common/run_parameters.h"
#include "dravon/control_line.h"
#include "dravon/run_grid.h"

namespace dravon {

// The record of a new run: the control values, the grid, no lines yet and
// an all-zero depth table.
common::RunParameters make_run_record(const ControlLine& control,
                                      const RunGrid& grid);

// Writes the record as the only record of tape 93.  An earlier run's tape
// 93 is replaced only by a complete record.
void write_run_record(const common::RunParameters& record);

// At a failure after the line files were created: removes the files this
// run created.  Tape 93 is never removed: until its new record is complete
// it keeps what it held (or does not exist), so a failed run leaves the
// run's files as it found them.
void undo_run_files();

}  // namespace dravon
