/*
 * Runs the two passes over the spectrum file in the order the file holds them. Each grid point's
 * intensity record becomes a listing row and a flux-table row, then each line record becomes a
 * line-table row. Residuals come from residual().
 */
#include "quillet/export.h"

#include <optional>

#include "common/line_record.h"
#include "quillet/listing.h"
#include "quillet/residual.h"
#include "quillet/tables.h"

namespace quillet {

void export_spectrum(const SpectrumHeader& header, const Grid& grid) {
  IntensityRecord qmu{};
  for (std::int32_t iwl = 1; iwl <= header.nwl; ++iwl) {
    read_intensities(header.nmu, qmu);
    double wave = grid_wavelength(header, grid, iwl);
    // First direction: its value with lines over its continuum value.
    const double with_lines = qmu[0];
    // Continuum values follow the nmu values with lines, so the first direction's continuum is at
    // index nmu: nmu 3 puts it at qmu[3].
    const double continuum = qmu[header.nmu];
    const std::optional<double> resid = residual(with_lines, continuum);
    print_row(iwl, wave, residual_permille(resid));
    // The listing row above takes nm; the table takes Angstrom.
    wave = wave * 10.0;  // nm to Angstrom for the table
    write_flux_row(wave, with_lines, continuum, resid);
  }
}

void export_lines(std::int32_t nlines) {
  common::LineRecord lindat;
  for (std::int32_t i = 0; i < nlines; ++i) {
    read_line(lindat);
    // The line residual is center over concen.
    write_line_row(lindat, residual(lindat.center, lindat.concen));
  }
}

}  // namespace quillet
