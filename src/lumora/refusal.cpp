/*
 * Both refusals stop the run through common::error_stop; the unit form appends the unit and its
 * bound file, as unit_and_file gives them.
 */
#include "lumora/refusal.h"

#include "common/units.h"

namespace lumora {

std::string unit_and_file(int unit) {
  return "unit " + std::to_string(unit) + ", file " +
         common::bound_file_name(unit);
}

void refuse(const std::string& reason) { common::error_stop(reason); }

void refuse(const std::string& reason, int unit) {
  common::error_stop(reason + ", " + unit_and_file(unit));
}

}  // namespace lumora
