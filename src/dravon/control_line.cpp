/*
 * Reads the run's control line from unit 5 with a fixed layout and echoes it on unit 6.
 * check_control_line ends the run through error_stop when the values give no grid.
 */
#include "dravon/control_line.h"

#include <cmath>
#include <string>

#include "common/text_io.h"
#include "common/units.h"

namespace dravon {

ControlLine read_control_line() {
  // The fields here must follow the order of the arguments in the read_text call below.
  static const common::Layout layout{"A3,7X,4F10.4,I3,I7,F10.5,2I5"};
  ControlLine c;
  common::read_text(5, layout, c.airvac, c.wlbeg, c.wlend, c.resolu, c.turbv,
                    c.ifnlte, c.linout, c.cutoff, c.ifpred, c.nread);
  return c;
}

void print_control_line(const ControlLine& c) {
  static const common::Layout layout{
      R"("0",A3,"   WLBEG=",F10.4,"   WLEND=",F10.4,"   RESOLU=",F10.1,)"
      R"("   TURBV=",F5.2,"   IFNLTE=",I1,"   LINOUT=",I6,"   CUTOFF=",F7.5,)"
      R"("   IFPRED=",I1,/,"   NREAD",I3)"};
  common::write_text(6, layout, c.airvac, c.wlbeg, c.wlend, c.resolu, c.turbv,
                     c.ifnlte, c.linout, c.cutoff, c.ifpred, c.nread);
}

void check_control_line(const ControlLine& c) {
  auto refuse = [](const std::string& what) {
    common::error_stop(what + " (control line, unit 5, file " +
                       common::bound_file_name(5) + ")");
  };
  // The negated comparisons also refuse NaN, which fails every comparison.
  if (!(c.resolu > 0.0) || !std::isfinite(c.resolu))
    refuse("RESOLU must be a positive number");
  if (!(c.wlbeg > 0.0) || !std::isfinite(c.wlbeg))
    refuse("WLBEG must be a positive wavelength");
  if (!(c.wlend > c.wlbeg) || !std::isfinite(c.wlend))
    refuse("WLEND must lie above WLBEG");
}

std::int32_t vacuum_switch(const ControlLine& c) {
  // Only the first three characters are compared, so "AIR" followed by anything in the fourth
  // column still gives 0.
  const std::string_view code(c.airvac.data(), 3);
  return code == "AIR" ? 0 : 1;
}

}  // namespace dravon
