/*
 * Builds the first run-parameter record from the control line and the grid, and writes it through
 * the common writer. It also supplies the failure clean-up that main registers before reading any
 * input.
 */
#include "dravon/run_record.h"

#include "dravon/line_files.h"

namespace dravon {

common::RunParameters make_run_record(const ControlLine& control,
                                      const RunGrid& grid) {
  common::RunParameters r;
  // A new run starts with both line counts at zero.
  r.nlines = 0;
  r.n19 = 0;
  r.length = grid.length;
  r.ifvac = vacuum_switch(control);
  r.ifnlte = control.ifnlte;
  r.turbv = control.turbv;
  r.ifpred = control.ifpred;
  r.wlbeg = control.wlbeg;
  r.wlend = control.wlend;
  r.resolu = control.resolu;
  r.ratio = grid.ratio;
  r.ratiolg = grid.ratiolg;
  r.cutoff = control.cutoff;
  r.linout = control.linout;
  return r;
}

void write_run_record(const common::RunParameters& record) {
  common::write_run_parameters(record);
}

void undo_run_files() { remove_created_line_files(); }

}  // namespace dravon
