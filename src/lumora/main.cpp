// lumora: the spectrum program.  Reads the control card, the model deck,
// the continuum table file and the synthesis file; solves the transfer
// equation at every point of the wavelength grid and at every line centre;
// writes the spectrum file, the line printout and the listing with its
// printer plot; deletes the synthesis file at the end of a good run.
#include "common/units.h"
#include "lumora/continuum.h"
#include "lumora/control_card.h"
#include "lumora/grid.h"
#include "lumora/line_centre_pass.h"
#include "lumora/line_source.h"
#include "lumora/listing.h"
#include "lumora/model.h"
#include "lumora/plot.h"
#include "lumora/run_files.h"
#include "lumora/synthesis_file.h"
#include "lumora/wavelength_loop.h"

int main() {
  using namespace lumora;
  common::set_program_name("lumora");

  const ControlCard card = read_control_card();
  echo_control_card(card);
  const PlotScale plot = make_plot_scale(card);
  open_run_files();

  read_model();
  read_continuum_file();
  finish_model_input();
  make_line_source(card);
  dump_line_source();

  const SynthesisHeader header = read_synthesis_start();
  mark_title(header.ifvac);
  echo_synthesis_header(header);
  add_turbulence(header.turbv);
  const RunGrid grid = make_grid(header);
  print_grid();

  run_wavelength_loop(grid, plot, header.linout);
  run_line_centre_pass();

  finish_run_files();
  common::stop(common::exit_ok);
}
