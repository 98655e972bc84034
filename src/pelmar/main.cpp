// pelmar: adds the lines of one molecular line list (unit 11) to the run's
// line files (tapes 12 and 14) and rewrites the run-parameter record
// (tape 93) with the new count.
#include "common/units.h"
#include "pelmar/pelmar.h"

int main() {
  common::set_program_name("pelmar");
  pelmar::Reader reader = pelmar::start();
  pelmar::read_line_list(reader);
  pelmar::finish(reader);
  common::stop();
}
