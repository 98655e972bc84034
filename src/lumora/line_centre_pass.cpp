#include "lumora/line_centre_pass.h"

#include <cstdint>

#include "lumora/continuum.h"
#include "lumora/frequency.h"
#include "lumora/lindat.h"
#include "lumora/line_printout.h"
#include "lumora/line_source.h"
#include "lumora/listing.h"
#include "lumora/spectrum_file.h"
#include "lumora/synthesis_file.h"
#include "lumora/trash.h"
#include "varnel7v/numerics/trasol.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/ops.h"
#include "varnel7v/records/optot.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/taushj.h"

namespace lumora {

namespace {

// Flux, or the intensity in the first direction.
double surface_value() {
  return varnel7v::if_.ifsurf == 1 ? varnel7v::taushj.hnu[0]
                                   : varnel7v::mus.surfi[0];
}

// The line's own centre opacity, split like the grid's line opacity, with
// the hydrogen-line and extra-line opacities beside it; the line source
// function is the absorption-weighted mean of the three, or the Planck
// function where there is no line absorption.
void set_line_centre_opacity() {
  using varnel7v::bhyd;
  using varnel7v::freq;
  using varnel7v::ops;
  using varnel7v::optot;
  for (int j = 0; j < varnel7v::rhox.nrhox; ++j) {
    const double alinec = lindat.alinec[j];
    const double fscat = line_source.fscat[j];
    optot.aline[j] = (bhyd.ahline[j] + alinec * (1.0 - fscat)) + ops.axline[j];
    optot.sline[j] = freq.bnu[j];
    const double slinec =
        freq.bnu[j] * freq.stim[j] / (line_source.bfudge[j] - freq.ehvkt[j]);
    if (optot.aline[j] > 0.0)
      optot.sline[j] = (bhyd.ahline[j] * bhyd.shline[j] +
                        alinec * slinec * (1.0 - fscat) +
                        ops.axline[j] * ops.sxline[j]) /
                       optot.aline[j];
    optot.sigmal[j] = alinec * fscat;
  }
}

}  // namespace

void run_line_centre_pass() {
  using varnel7v::if_;
  using varnel7v::mus;
  // Lines are evaluated in one direction: the first, or the flux when many
  // directions were used.
  if (mus.nmu > 10) if_.ifsurf = 1;
  mus.nmu = 1;

  const std::int32_t nlines = read_line_count();
  const std::int32_t n910 = trash.n10 + nlines;
  write_line_count(n910);
  print_line_count(nlines, trash.n10, n910);

  double wavold = 0.0;
  continuum.iedge = 0;
  for (std::int32_t iline = 1; iline <= nlines; ++iline) {
    read_line_entry();
    const double wave = lindat.line.wlvac;
    // Lines out of order restart the forward interval search.
    if (wave < wavold) continuum.iedge = 0;
    wavold = wave;

    continuum_at(wave);
    set_frequency(wave);
    varnel7v::trasol(1, if_.ifsurf);
    lindat.line.concen = surface_value();

    set_line_centre_opacity();
    varnel7v::trasol(1, if_.ifsurf);
    lindat.line.center = surface_value();

    print_line(lindat.line);
    write_line_record(lindat.line);
  }
}

}  // namespace lumora
