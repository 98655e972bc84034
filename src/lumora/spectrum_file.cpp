/*
 * Writes the spectrum file's records: a fixed-size header built from the model, grid and edge
 * records, then the per-point intensity records, the line count and the line records, each as a
 * single binary write.
 */
#include "lumora/spectrum_file.h"

#include <array>

#include "common/binary_io.h"
#include "common/units.h"
#include "lumora/unit_numbers.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/teff.h"

namespace lumora {

void write_spectrum_header(const EdgeTable& edges) {
  using varnel7v::mus;
  // Directions beyond those in use are written as 0.
  std::array<double, varnel7v::max_mu> angle{};
  // A full max_mu array, zeroed past nmu, keeps the header the same size for any direction count.
  for (int mu = 0; mu < mus.nmu; ++mu) angle[mu] = mus.angle[mu];

  // Ties the header's field sizes to 3816 bytes, so a change in any record's size stops the build
  // instead of shifting the file's layout.
  static_assert(2 * sizeof(double) + sizeof(varnel7v::junk.title) +
                    2 * sizeof(double) + 3 * sizeof(std::int32_t) +
                    sizeof(angle) + sizeof(std::int32_t) +
                    sizeof(edges.wledge) ==
                spectrum_header_bytes);
  common::rewind_unit(spectrum_unit);
  common::write_binary(spectrum_unit, varnel7v::teff.teff,
                       varnel7v::teff.glog, varnel7v::junk.title,
                       varnel7v::freset.wbegin, varnel7v::freset.deltaw,
                       varnel7v::freset.numnu, varnel7v::if_.ifsurf, mus.nmu,
                       angle, edges.nedge, edges.wledge);
}

void write_intensity_record(std::span<const double> q) {
  common::write_binary(spectrum_unit, q);
}

void write_line_count(std::int32_t n910) {
  common::write_binary(spectrum_unit, n910);
}

void write_line_record(const common::LineRecord& line) {
  common::write_binary(spectrum_unit, line);
}

}  // namespace lumora
