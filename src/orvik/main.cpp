// orvik: adds the lines of one atomic line list (unit 11) to the run's line
// files (tapes 12, 14, 19, 20) and rewrites the run-parameter record
// (tape 93) with the new counts.
#include "common/units.h"
#include "orvik/orvik.h"

int main() {
  common::set_program_name("orvik");
  orvik::Reader reader = orvik::start();
  orvik::read_line_list(reader);
  orvik::finish(reader);
  common::stop();
}
