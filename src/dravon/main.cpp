// dravon: opens a batch run.  Reads the set-up control line (and the depth
// table it announces) from standard input, fixes the run's wavelength grid,
// creates the four empty line files and writes the run-parameter record.
#include "common/run_parameters.h"
#include "common/units.h"
#include "dravon/control_line.h"
#include "dravon/depth_table.h"
#include "dravon/line_files.h"
#include "dravon/run_grid.h"
#include "dravon/run_record.h"

int main() {
  common::set_program_name("dravon");
  common::set_failure_cleanup(dravon::undo_run_files);

  const dravon::ControlLine control = dravon::read_control_line();
  dravon::print_control_line(control);
  dravon::check_control_line(control);
  const dravon::RunGrid grid = dravon::make_run_grid(control);
  dravon::print_grid_summary(grid);

  common::RunParameters record = dravon::make_run_record(control, grid);
  dravon::read_depth_table(control.nread, record.deckj);

  // The listing is complete: it goes out before the run's files are made,
  // so that a listing that cannot be written leaves none of them.
  common::flush_unit(6);
  dravon::create_line_files();
  dravon::write_run_record(record);
  common::stop(common::exit_ok);
}
