// quillet: exports the spectrum file (unit 1) that the spectrum program
// wrote as three text tables, the residual-flux table (unit 2), the line
// table (unit 3) and the header table (unit 4), with a listing on standard
// output.
#include "common/units.h"
#include "quillet/export.h"
#include "quillet/grid.h"
#include "quillet/listing.h"
#include "quillet/spectrum_file.h"
#include "quillet/tables.h"

int main() {
  common::set_program_name("quillet");
  quillet::open_spectrum_file();
  quillet::start_tables();

  quillet::SpectrumHeader header = quillet::read_header();
  quillet::check_header(header);
  quillet::write_header_table(header);
  quillet::print_header(header);
  quillet::set_record_directions(header);

  const quillet::Grid grid = quillet::make_grid(header);
  quillet::print_grid(header, grid);
  quillet::export_spectrum(header, grid);

  const std::int32_t nlines = quillet::read_line_count();
  quillet::check_line_count(nlines);
  quillet::write_line_count(nlines);
  quillet::export_lines(nlines);
  common::stop(common::exit_ok);
}
