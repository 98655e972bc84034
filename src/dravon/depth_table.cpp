/*
 * Reads the optional depth table from unit 5 after one unused heading line. Each line's seven
 * values go into deckj at the slot that the line's own index names, and each line is echoed to
 * unit 6 in the same layout.
 */
#include "dravon/depth_table.h"

#include <array>
#include <string>

#include "common/run_parameters.h"
#include "common/text_io.h"
#include "common/units.h"

namespace dravon {

void read_depth_table(std::int32_t nread, std::span<float> deckj) {
  if (nread <= 0) return;
  // This is a Fortran edit list: a three-column integer, seven skipped columns, then seven
  // ten-column reals.
  static const common::Layout layout{"I3,7X,7F10.3"};
  (void)common::read_text_record(5);  // a heading line, not used
  for (std::int32_t line = 1; line <= nread; ++line) {
    std::int32_t j = 0;
    std::array<float, common::depth_table_values> values{};
    common::read_text(5, layout, j, std::span<float>(values));
    if (j < 1 || j > common::depth_table_rows)
      common::error_stop("depth index " + std::to_string(j) +
                         " of depth-table line " + std::to_string(line) +
                         " is outside 1..99 (unit 5, file " +
                         common::bound_file_name(5) + ")");
    // Lines may come in any order, and a repeated index overwrites the earlier values. Example: j
    // = 3 fills deckj[14] to deckj[20].
    std::copy(values.begin(), values.end(),
              deckj.begin() + common::depth_table_values * (j - 1));
    common::write_text(6, layout, j, std::span<const float>(values));
  }
}

}  // namespace dravon
