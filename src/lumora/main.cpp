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
#include "lumora/points.h"
#include "lumora/run_files.h"
#include "lumora/synthesis_file.h"
#include "lumora/wavelength_loop.h"
#include "lumora/workers.h"
#include "varnel7v/records/rhox.h"

int main() {
  using namespace lumora;
  common::set_program_name("lumora");
  const Parallelism parallel = read_parallelism();
  Workers workers(parallel.threads);
  open_run_files();

  const ControlCard card = read_control_card();
  echo_control_card(card);
  const PlotScale plot = make_plot_scale(card);

  read_model();
  const ContinuumTables continuum = read_continuum_file(varnel7v::rhox.nrhox);
  finish_model_input();
  const LineSource source = make_line_source(card);
  dump_line_source(source);

  const SynthesisStart synthesis = read_synthesis_start(continuum.edges);
  mark_title(synthesis.header.ifvac);
  echo_synthesis_header(synthesis.header);
  add_turbulence(synthesis.header.turbv);
  const RunGrid grid = make_grid(synthesis.header, synthesis.edges);
  print_grid();

  const Spectrum spectrum = make_spectrum(continuum, synthesis.edges, source);
  run_wavelength_loop(spectrum, grid, plot, synthesis.header.linout, workers,
                      parallel.block);
  run_line_centre_pass(spectrum, workers, parallel.block);

  finish_run_files();
  common::stop(common::exit_ok);
}
