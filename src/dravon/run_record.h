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

// Writes the record as the only record of tape 93.
void write_run_record(const common::RunParameters& record);

// At a failure after the line files were created: removes them, and tape 93
// when its writing had begun, so the run leaves all five files or none.
void undo_run_files();

}  // namespace dravon
